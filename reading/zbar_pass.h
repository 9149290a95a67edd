// The last pass over a photo: zbar, the second reader, finds symbols the
// first one left, and the first reader reads each again from its area drawn
// upright. The piece number and parity of a structured append symbol come
// from the first reader only, as zbar does not give them.
#pragma once

#include <optional>
#include <vector>

#include "grey_picture.h"
#include "symbol_reader.h"

namespace qrread {

// Whether the second reader is tried on what the first one leaves.
enum class TSecondReader { Zbar, None };

// The symbols zbar decodes in the picture (the symbols found already painted
// out of it), each read again by the first reader from its area drawn
// upright: at most maxSymbols, corners in the picture's coordinates. None
// when the second reader is not there. zbar looks at the picture made
// smaller where its modules (as wide as modulePixels, when known) allow.
std::vector<TReadSymbol> ZbarPass(const TGreyPicture& rest, int maxSymbols,
                                  std::optional<double> modulePixels = std::nullopt);

} // namespace qrread
