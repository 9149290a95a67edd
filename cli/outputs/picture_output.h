// Drawing the sheet and writing it to a BMP or PNG file (or, through
// vector_output.h, an EMF, WMF or SVG file).
#pragma once

#include <cstdint>

#include "cli_options.h"
#include "qrcode.h"

namespace qrcli {

// The control size that holds the whole sheet after the turn by Angle,
// starting at (SymbolLeft, SymbolTop).
// 64 bits, as sheets of large cells can be larger than any picture.
struct TPictureSize {
  std::int64_t Width = 0;
  std::int64_t Height = 0;
};
TPictureSize SheetPictureSize(const qr::TQRCode& code);

// Throws EInputError naming the size when a picture this large is refused.
void CheckPictureSize(const TPictureSize& size);

// Draws the symbols the generation made into a picture of SheetPictureSize
// and writes it to options.OutputFile (.bmp or .png; with Transparent a .png
// gets an alpha channel, the background alpha 0). The picture drawn on white
// stays in the component. Throws EInputError when the file
// cannot be written; an existing file is then left as it was.
void WritePicture(qr::TQRCode& code, const TCliOptions& options);

} // namespace qrcli
