// A symbol's area drawn upright from the corners the second reader gives
// for an outside picture: any four corners (16 bytes, four pairs of 16-bit
// x and y), a picture of up to 64 x 64 pixels (2 bytes for its size, the
// rest its pixels, repeated to fill it). A fit is a convex quadrilateral,
// and the upright picture has the size the fit names, whatever the corners.
// The modules counted in the area are a QR Code symbol's, or none; their
// width is a positive number of pixels and the scale for it at most 1.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "module_width.h"
#include "straightened.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 18)
    return 0;
  std::array<int, 8> corners{};
  for (std::size_t k = 0; k < 8; ++k)
    corners[k] = std::int16_t(data[2 * k] | data[2 * k + 1] << 8);
  qrread::TGreyPicture picture{data[16] % 64 + 1, data[17] % 64 + 1, {}};
  const std::size_t pixels = std::size_t(picture.Width) * std::size_t(picture.Height);
  for (std::size_t i = 0; i < pixels; ++i)
    picture.Pixels.push_back(size > 18 ? data[18 + i % (size - 18)] : 255);
  qrread::TReadSymbol symbol;
  symbol.Corners = corners;
  if (const std::optional<int> modules = qrread::SymbolModules(picture, symbol))
    if (*modules < 21 || *modules > 177 || (*modules - 21) % 4 != 0)
      __builtin_trap();
  if (const std::optional<double> width = qrread::ModulePixels(picture, symbol)) {
    const double scale = qrread::ScaleForModules(*width);
    if (!(*width > 0 && std::isfinite(*width) && scale > 0 && scale <= 1))
      __builtin_trap();
  }
  const std::optional<qrread::TSlantedSquare> square = qrread::TSlantedSquare::Fit(corners);
  if (!square)
    return 0;
  if (square->Side() < 84 || square->Side() > 800 || square->Margin() < 0)
    __builtin_trap();
  // The square's corners are the quadrilateral's, within rounding.
  const double m = square->Margin();
  const qrread::TPicturePoint first = square->At(m, m);
  if (!(std::abs(first.X - corners[0]) < 1e-3 && std::abs(first.Y - corners[1]) < 1e-3))
    __builtin_trap();
  const qrread::TGreyPicture upright = qrread::Straightened(picture, *square);
  if (upright.Width != square->Width() || upright.Height != square->Width() ||
      upright.Pixels.size() != std::size_t(upright.Width) * std::size_t(upright.Height))
    __builtin_trap();
  return 0;
}
