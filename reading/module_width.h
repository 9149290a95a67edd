// How wide a found symbol's modules are in the picture: its modules on a
// side counted from its timing patterns, the rows of alternating modules
// between its finder patterns. The photo passes use it to read a photo no
// larger than its symbols need.
#pragma once

#include <optional>

#include "grey_picture.h"
#include "symbol_reader.h"

namespace qrread {

// The modules on a side of the QR Code symbol whose corners are given (21,
// 25 … 177): the count whose timing patterns the picture shows clearest.
// None when no count shows them clearly (a blurred or odd symbol), or when
// the corners make no quadrilateral.
std::optional<int> SymbolModules(const TGreyPicture& picture, const TReadSymbol& symbol);

// The width in pixels of the symbol's narrowest modules: its shortest edge
// over its modules on a side. None when the modules cannot be counted.
std::optional<double> ModulePixels(const TGreyPicture& picture, const TReadSymbol& symbol);

// Modules this wide read as well as wider ones, also turned, tilted and
// blurred: a picture whose modules are wider is read made smaller, which
// costs less by the pixel.
inline constexpr double AmpleModulePixels = 6;

// The scale (at most 1) that makes modules of the width given AmpleModulePixels wide.
double ScaleForModules(double modulePixels);

} // namespace qrread
