// PDF and EPS files for the command line: the shared print writer, its
// failures as the command line's input errors.
#pragma once

#include <string>

#include "print_writer.h"

namespace qrcli {

using qrread::TGreyPage;
using qrread::TPrintKind;

// Replaces path only after a complete write; throws EInputError naming the
// path and the reason (or when the print module cannot be loaded).
void WritePrintFile(const qr::TRecordedMetafile& metafile, const std::string& path, TPrintKind kind,
                    qr::TBackground background, qr::TResolution resolution);

// The first page of the PDF file as a viewer shows it, over white,
// pixelsPerPoint pixels per point. Throws EInputError when the file cannot be
// read or rendered.
TGreyPage RenderPdfFile(const std::string& path, double pixelsPerPoint);

} // namespace qrcli
