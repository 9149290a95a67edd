// Where on a sheet the pieces of a series that were not found should be, so
// that the part of the sheet they lie in can be photographed again. A sheet
// lays its pieces out in rows of the same number of columns; the number of
// columns and the grid's spacing and slant are fitted to the centres of the
// pieces that were found in one picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "series_assembly.h"

namespace qrread {

// The places of the missing pieces (1-based) of a series of count pieces,
// from the pieces found (each at its 0-based index). Empty when too few were
// found in one picture or no grid fits them.
std::vector<TPiecePlace> MissingPlaces(const std::vector<std::optional<TFoundSymbol>>& pieces,
                                       const std::vector<int>& missing);

} // namespace qrread
