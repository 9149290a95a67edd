// Drawing the sheet and writing it to a BMP or PNG file (or, through
// vector_output.h, an EMF, WMF or SVG file).
#pragma once

#include <cstdint>
#include <memory>

#include "cli_options.h"
#include "graphics.h"
#include "symbol_set.h"

namespace qrcli {

// The picture size that holds the whole sheet after the turn by the job's
// angle, starting at the job's origin.
// 64 bits, as sheets of large cells can be larger than any picture.
struct TPictureSize {
  std::int64_t Width = 0;
  std::int64_t Height = 0;
};
TPictureSize SheetPictureSize(const TSymbolSet& symbols);

// Throws EInputError naming the size when a picture this large is refused.
void CheckPictureSize(const TPictureSize& size);

// Makes room for the comments (comment_spaces.h), draws the symbols the
// generation made into a picture of SheetPictureSize made by graphics and
// writes it to options.OutputFile (.bmp or .png; with Transparent a .png
// gets an alpha channel, the background alpha 0; a vector format through
// vector_output.h). Returns the picture, drawn on white, for --check.
// Throws EInputError when the file cannot be written; an existing file is
// then left as it was.
std::unique_ptr<qr::TGraphic> WritePicture(TSymbolSet& symbols, const TCliOptions& options,
                                           qr::TGraphicsFactory& graphics);

} // namespace qrcli
