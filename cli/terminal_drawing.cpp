#include "terminal_drawing.h"

namespace qrcli {
namespace {

// Indexed by (upper dark) * 2 + (lower dark).
constexpr const char* HalfBlocks[] = {" ", "\u2584", "\u2580", "\u2588"};

void DrawSymbol(std::ostream& out, const TModuleGrid& grid) {
  for (std::size_t r = 0; r < grid.size(); r += 2) {
    const std::vector<bool>& upper = grid[r];
    const bool hasLower = r + 1 < grid.size();
    for (std::size_t c = 0; c < upper.size(); ++c) {
      const bool lower =
          hasLower && grid[r + 1][c]; // past the last row is light, like the quiet zone
      out << HalfBlocks[(upper[c] ? 2 : 0) + (lower ? 1 : 0)];
    }
    out << '\n';
  }
}

} // namespace

void DrawInTerminal(std::ostream& out, const std::vector<TModuleGrid>& symbols) {
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (i > 0)
      out << '\n';
    DrawSymbol(out, symbols[i]);
  }
}

} // namespace qrcli
