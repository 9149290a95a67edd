// Writing the sheet as a vector picture: EMF, WMF, SVG, PDF or EPS.
#pragma once

#include <memory>

#include "cli_options.h"
#include "graphics.h"
#include "recorded_metafile.h"
#include "symbol_set.h"

namespace qrcli {

// Makes room for the comments, records the symbols the generation made as
// one vector picture of the sheet from the picture's corner, made by
// graphics, and writes it to options.OutputFile; --transparent leaves the
// sheet background out. Returns the recording, for --check. Throws
// EInputError when the file cannot be written; an existing file is then
// left as it was.
std::unique_ptr<qr::TGraphic> WriteVectorPicture(TSymbolSet& symbols, const TCliOptions& options,
                                                 qr::TGraphicsFactory& graphics);

// Writes a picture recorded elsewhere to options.OutputFile in its vector
// format, as WriteVectorPicture does.
void WriteRecordedPicture(const qr::TRecordedMetafile& picture, const TCliOptions& options);

} // namespace qrcli
