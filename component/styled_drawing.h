// The dark modules of a symbol drawn in a style (styled_drawing.cpp); the
// drawing of a cell (symbol_drawing.h) comes here for every style but plain
// square modules.
#pragma once

#include "symbol_drawing.h"

namespace qr {

void DrawStyledModules(const TClippedCanvas& canvas, const TModuleSource& modules,
                       const TSheetLayout& layout, TPoint64 cell, const TModulePaint& paint);

} // namespace qr
