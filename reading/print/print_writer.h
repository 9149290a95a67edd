// PDF and EPS files of a recorded picture, drawn by the print module: the
// page is the picture at its resolution, each filled area one path, each
// comment real text in the faces the picture's texts were measured in. The
// command line and the window write them alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print_resolution.h"
#include "recorded_metafile.h"
#include "vector_picture.h"

namespace qrread {

enum class TPrintKind { Pdf, Eps };

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason (std::system_error with the system's
// reason), or EReadError when the print module cannot be loaded.
void WritePageFile(const qr::TRecordedMetafile& metafile, const std::string& path, TPrintKind kind,
                   qr::TBackground background, qr::TResolution resolution);

// A page as grey, width x height bytes row by row.
struct TGreyPage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Grey;
};

// The first page of the PDF file as a viewer shows it (poppler), over
// white, pixelsPerPoint pixels per point, refused above maxPixels. Throws
// std::runtime_error when the file cannot be read or rendered.
TGreyPage RenderPdfPage(const std::string& path, double pixelsPerPoint, std::int64_t maxPixels);

} // namespace qrread
