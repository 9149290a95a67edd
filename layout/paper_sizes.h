// Paper sizes by name, for the built-in sheets and for grids.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qrlayout {

struct TPaperSize {
  double Width = 0, Height = 0; // millimetres, portrait
};

// A0..A10 and B0..B10 (ISO 216, by its formula), US-Letter (Letter) and
// US-Legal (Legal); names compare without case. Nothing for another name.
std::optional<TPaperSize> PaperSize(std::string_view name);

// The names PaperSize knows, for a message.
std::string PaperSizeNames();

} // namespace qrlayout
