/*
 * Turns a symbol into a grid of dark and light cells with a light border, then prints the grid two
 * rows to a text line. DrawInTerminal does this piece by piece, copying the modules into a new
 * grid before drawing. The plain style relies on the terminal's own colours, while the Ansi style
 * sets both colours itself.
 */
#include "terminal_drawing.h"

#include "qr_symbol.h"

namespace qrcli {
namespace {

// Indexed by (upper dark) * 2 + (lower dark).
constexpr const char* HalfBlocks[] = {" ", "\u2584", "\u2580", "\u2588"};

// Select graphic rendition: foreground black or bright white, background likewise.
constexpr const char* Foreground[] = {"97", "30"}; // indexed by dark
constexpr const char* Background[] = {"107", "40"};
constexpr const char* UpperHalf = "\u2580";
constexpr const char* ResetColours = "\x1b[0m";

} // namespace

TModuleGrid SymbolGrid(const qr::TQREncoder& encoder) {
  return SymbolGrid(qr::TEncoderModules(encoder));
}

TModuleGrid SymbolGrid(const qr::TModuleSource& modules) {
  const int n = modules.Side();
  // A side of 21 modules gives 21 + 2 * 4 = 29 rows and columns. All cells start light, so only
  // the symbol's own area has to be filled in.
  const int size = n + 2 * qr::QuietZoneModules;
  TModuleGrid grid(std::size_t(size), std::vector<bool>(std::size_t(size), false));
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c)
      grid[std::size_t(r + qr::QuietZoneModules)][std::size_t(c + qr::QuietZoneModules)] =
          modules.IsDark(r, c);
  }
  return grid;
}

void DrawSymbol(std::ostream& out, const TModuleGrid& grid) {
  // An odd number of rows leaves the last one without a partner: with 29 rows the last pass has r
  // = 28, and row 29 must not be read.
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

void DrawSymbolInColour(std::ostream& out, const TModuleGrid& grid) {
  for (std::size_t r = 0; r < grid.size(); r += 2) {
    const std::vector<bool>& upper = grid[r];
    const bool hasLower = r + 1 < grid.size();
    // No pair equals -1, so the first cell of each line sends its colours, which the reset at the
    // end of the line before has cleared.
    int shown = -1; // the colour pair now set, as upper * 2 + lower
    for (std::size_t c = 0; c < upper.size(); ++c) {
      const bool lower = hasLower && grid[r + 1][c];
      const int pair = (upper[c] ? 2 : 0) + (lower ? 1 : 0);
      if (pair != shown) {
        out << "\x1b[" << Foreground[upper[c]] << ';' << Background[lower] << 'm';
        shown = pair;
      }
      out << UpperHalf;
    }
    // The reset comes before the line end, so that the last background colour does not run on past
    // the symbol.
    out << ResetColours << '\n';
  }
}

void DrawInTerminal(std::ostream& out, TSymbolSet& symbols, TTerminalStyle style) {
  symbols.ForEachSymbol([&](std::int32_t k, const qr::TModuleSource& modules) {
    if (k > 1)
      out << '\n';
    const TModuleGrid grid = SymbolGrid(modules);
    if (style == TTerminalStyle::Ansi)
      DrawSymbolInColour(out, grid);
    else
      DrawSymbol(out, grid);
    // Returning false here would stop the walk after this piece.
    return true;
  });
}

} // namespace qrcli
