#include "symbol_reader.h"

#include <cstdint>
#include <vector>

namespace qrtest {
namespace {

constexpr int QuietZone = 4;
constexpr int PixelsPerModule = 3;

// An 8-bit grey image of the matrix: dark 0, light 255.
std::vector<std::uint8_t> Render(const qr::TQREncoder& e, int& width) {
  const int side = e.Side();
  width = (side + 2 * QuietZone) * PixelsPerModule;
  std::vector<std::uint8_t> image(static_cast<size_t>(width) * width, 255);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      if (!e.IsDark(r, c))
        continue;
      const int y0 = (r + QuietZone) * PixelsPerModule;
      const int x0 = (c + QuietZone) * PixelsPerModule;
      for (int y = y0; y < y0 + PixelsPerModule; ++y) {
        for (int x = x0; x < x0 + PixelsPerModule; ++x)
          image[static_cast<size_t>(y) * width + x] = 0;
      }
    }
  }
  return image;
}

} // namespace

std::string LevelName(int eclevel) {
  return std::string(1, "LMQH"[eclevel]);
}

TDecoded DecodeSymbol(const qr::TQREncoder& e) {
  TGreyImage image;
  image.Pixels = Render(e, image.Width);
  image.Height = image.Width;
  // A synthetic, axis-aligned image: the pure reader is enough and keeps the
  // suite fast; it still takes every module from the picture.
  return DecodeGrey(image, true);
}

} // namespace qrtest
