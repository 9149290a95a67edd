#include "zbar_pass.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "module_width.h"
#include "photo_passes.h"
#include "straightened.h"
#include "zbar_reader.h"

namespace qrread {
namespace {

// The picture mirrored left to right.
TGreyPicture Mirrored(TGreyPicture p) {
  for (int y = 0; y < p.Height; ++y) {
    const auto row = p.Pixels.begin() + std::ptrdiff_t(y) * p.Width;
    std::reverse(row, row + p.Width);
  }
  return p;
}

// The symbol the first reader reads in the area whose corners zbar found,
// drawn upright (and mirrored, for a symbol seen from behind, which zbar
// reads and the first reader does not), its corners mapped back into the
// picture; none when it reads nothing there.
std::optional<TReadSymbol> ReadArea(const TGreyPicture& picture,
                                    const std::array<int, 8>& corners) {
  const std::optional<TSlantedSquare> square = TSlantedSquare::Fit(corners);
  if (!square)
    return std::nullopt;
  TGreyPicture upright = Straightened(picture, *square);
  std::vector<TReadSymbol> read = ReadGrey(upright.Pixels, upright.Width, upright.Height, false, 1);
  const bool mirrored = read.empty();
  if (mirrored) {
    upright = Mirrored(std::move(upright));
    read = ReadGrey(upright.Pixels, upright.Width, upright.Height, false, 1);
  }
  if (read.empty())
    return std::nullopt;
  TReadSymbol s = std::move(read.front());
  if (mirrored) {
    for (std::size_t k = 0; k < 8; k += 2)
      s.Corners[k] = upright.Width - 1 - s.Corners[k];
  }
  for (std::size_t k = 0; k < 8; k += 2) {
    // Within the square the map stays near the picture; the clamp only
    // keeps a wild fit from overflowing.
    const TPicturePoint at = square->At(s.Corners[k], s.Corners[k + 1]);
    s.Corners[k] = int(std::lround(std::clamp(at.X, -1e6, 1e6)));
    s.Corners[k + 1] = int(std::lround(std::clamp(at.Y, -1e6, 1e6)));
  }
  return s;
}

// zbar looks at a large photo made smaller (WorkScale): its time grows with
// the pixels, and the symbols of a sheet a phone photographs whole keep
// enough pixels a module. The areas it finds are drawn upright from the
// photo at its own size.
std::optional<std::vector<std::array<int, 8>>> ZbarAreas(const TGreyPicture& picture,
                                                         std::optional<double> modulePixels) {
  double scale = WorkScale(picture);
  if (modulePixels)
    scale = std::min(scale, ScaleForModules(*modulePixels));
  if (scale == 1.0)
    return ZbarSymbolCorners(picture);
  std::optional<std::vector<std::array<int, 8>>> areas = ZbarSymbolCorners(Shrunk(picture, scale));
  if (areas) {
    for (std::array<int, 8>& corners : *areas) {
      for (int& c : corners)
        c = int(std::lround(c / scale));
    }
  }
  return areas;
}

} // namespace

std::vector<TReadSymbol> ZbarPass(const TGreyPicture& rest, int maxSymbols,
                                  std::optional<double> modulePixels) {
  std::vector<TReadSymbol> found;
  const std::optional<std::vector<std::array<int, 8>>> areas = ZbarAreas(rest, modulePixels);
  if (!areas)
    return found;
  for (const std::array<int, 8>& corners : *areas) {
    if (int(found.size()) >= maxSymbols)
      break;
    if (std::optional<TReadSymbol> s = ReadArea(rest, corners))
      found.push_back(std::move(*s));
  }
  return found;
}

} // namespace qrread
