#include "picture_wear.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace qrread {
namespace {

// One box blur of radius r along rows (step 1) or columns (step width),
// with the edge pixels repeated beyond the picture.
void BoxBlur(std::vector<std::uint8_t>& pixels, int width, int height, int r, bool rows) {
  const int lines = rows ? height : width;
  const int length = rows ? width : height;
  const std::size_t step = rows ? 1 : std::size_t(width);
  std::vector<int> line(static_cast<std::size_t>(length));
  for (int l = 0; l < lines; ++l) {
    const std::size_t start = rows ? std::size_t(l) * std::size_t(width) : std::size_t(l);
    for (int i = 0; i < length; ++i)
      line[std::size_t(i)] = pixels[start + std::size_t(i) * step];
    const auto at = [&](int i) { return line[std::size_t(std::clamp(i, 0, length - 1))]; };
    int sum = 0;
    for (int i = -r; i <= r; ++i)
      sum += at(i);
    for (int i = 0; i < length; ++i) {
      pixels[start + std::size_t(i) * step] = std::uint8_t((sum + r) / (2 * r + 1));
      sum += at(i + r + 1) - at(i - r);
    }
  }
}

} // namespace

TGreyPicture Worn(const TGreyPicture& picture, const TWear& wear, double modulePixels) {
  TGreyPicture worn = picture;
  // Grain first, as on the print, then the blur of the camera that sees it.
  if (wear.Noise > 0) {
    std::mt19937 random(wear.Seed);
    std::normal_distribution<double> grain(0, wear.Noise);
    for (std::uint8_t& p : worn.Pixels)
      p = std::uint8_t(std::clamp(std::lround(p + grain(random)), 0L, 255L));
  }
  const int r = int(std::lround(wear.BlurModules * modulePixels));
  for (int pass = 0; pass < 2 && r > 0; ++pass) {
    BoxBlur(worn.Pixels, worn.Width, worn.Height, r, true);
    BoxBlur(worn.Pixels, worn.Width, worn.Height, r, false);
  }
  return worn;
}

} // namespace qrread
