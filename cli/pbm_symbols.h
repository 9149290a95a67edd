// The symbols of the component's PBM text as module grids.
#pragma once

#include <vector>

#include "qrcode.h"

namespace qrcli {

// Rows of modules, quiet zone included; true is dark.
using TModuleGrid = std::vector<std::vector<bool>>;

// One grid per piece, one cell per module whatever the pixel size pxmag the
// text was made with. Throws std::runtime_error for text of another shape.
std::vector<TModuleGrid> SymbolsFromPbm(const qr::TStringList& pbm, int pxmag);

} // namespace qrcli
