// --check of styled symbols and logos: the picture as drawn is read, not
// the modules, since the style and the logo change what a reader sees; then
// the same picture after simulated wear (CheckWear).
#pragma once

#include <string>

#include "cli_options.h"
#include "graphics.h"
#include "symbol_set.h"

namespace qrcli {

// Reads the written picture: picture, the bitmap drawn for .bmp and .png,
// the PDF as poppler renders it, picture, the vector recording, drawn into a
// bitmap for the other vector formats. Empty when every piece reads back as made, clean and worn;
// else what failed and whether it was after the wear.
std::string CheckStyledPicture(const TCliOptions& options, const TSymbolSet& symbols,
                               const qr::TGraphic* picture);

} // namespace qrcli
