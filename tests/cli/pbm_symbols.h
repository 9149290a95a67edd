// Reading the PBM text qrmaker-cli prints back into module grids, for tests.
#pragma once

#include <vector>

#include "qrcode.h"
#include "terminal_drawing.h"

namespace qrcli {

// One grid per piece, one cell per module whatever the pixel size pxmag the
// text was made with. Throws std::runtime_error for text of another shape.
std::vector<TModuleGrid> SymbolsFromPbm(const qr::TStringList& pbm, int pxmag);

} // namespace qrcli
