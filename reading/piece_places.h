// Where on a sheet the pieces of a series that were not found should be, so
// that the part of the sheet they lie in can be photographed again. A sheet
// lays its pieces out in rows of the same number of columns; the number of
// columns and the grid's spacing and slant are fitted to the centres of the
// pieces found in each picture, and a missing piece is placed in the
// picture that shows the pieces round it, never in one that shows none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "series_assembly.h"

namespace qrread {

// The places of the missing pieces (1-based) of a series of count pieces,
// from the pieces found (each at its 0-based index). A piece no picture
// shows a neighbour of (or no grid fits) is left out.
std::vector<TPiecePlace> MissingPlaces(const std::vector<std::optional<TFoundSymbol>>& pieces,
                                       const std::vector<int>& missing);

} // namespace qrread
