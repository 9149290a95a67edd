// The PBM text is "P1", a description, "W H", then per piece two empty lines
// and H rows of W tokens " 0" (light) or " 1" (dark), pxmag pixels per module.
#include "pbm_symbols.h"

#include <sstream>
#include <stdexcept>

namespace qrcli {
namespace {

constexpr std::size_t HeaderLines = 3;

[[noreturn]] void Malformed(const std::string& why) {
  throw std::runtime_error("unexpected PBM text: " + why);
}

int SideInPixels(const qr::TStringList& pbm) {
  if (pbm.size() < HeaderLines || pbm[0] != "P1")
    Malformed("no P1 header");
  std::istringstream size(pbm[2]);
  int width = 0;
  int height = 0;
  if (!(size >> width >> height) || width != height || width <= 0)
    Malformed("size line '" + pbm[2] + "'");
  return width;
}

// Every pxmag-th pixel of a row, as modules.
std::vector<bool> ModuleRow(const std::string& line, int pixels, int pxmag) {
  if (line.size() != 2 * static_cast<std::size_t>(pixels))
    Malformed("a row of " + std::to_string(line.size()) + " characters");
  std::vector<bool> row;
  for (int x = 0; x < pixels; x += pxmag)
    row.push_back(line[2 * static_cast<std::size_t>(x) + 1] == '1');
  return row;
}

} // namespace

std::vector<TModuleGrid> SymbolsFromPbm(const qr::TStringList& pbm, int pxmag) {
  const int pixels = SideInPixels(pbm);
  std::vector<TModuleGrid> symbols;
  std::size_t i = HeaderLines;
  while (i < pbm.size()) {
    if (pbm[i].empty()) {
      ++i;
      continue;
    }
    if (i + static_cast<std::size_t>(pixels) > pbm.size())
      Malformed("a piece cut short");
    TModuleGrid grid;
    for (int y = 0; y < pixels; y += pxmag)
      grid.push_back(ModuleRow(pbm[i + static_cast<std::size_t>(y)], pixels, pxmag));
    symbols.push_back(std::move(grid));
    i += static_cast<std::size_t>(pixels);
  }
  return symbols;
}

} // namespace qrcli
