// What lets a large photo be read made smaller: a found symbol's modules
// counted from its timing patterns, turned or not, for every version; and
// the wide threshold, which moves its sums down the picture a row at a time,
// against the plain mean of each pixel's square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "module_width.h"
#include "photo_passes.h"
#include "qr_symbol.h"

namespace qrclitest {
namespace {

// The symbol drawn pixels a module wide, turned by degrees about the
// picture's centre, with a light margin of 6 modules round it; its corners
// as a reader gives them (top left, top right, bottom right, bottom left).
struct TDrawn {
  qrread::TGreyPicture Picture;
  qrread::TReadSymbol Symbol;
};

TDrawn Drawn(const qr::TSymbol& symbol, double pixels, double degrees) {
  const int n = symbol.Side();
  const int size = int(std::ceil((n + 12) * pixels * 1.5));
  const double centre = size / 2.0, half = n * pixels / 2;
  const double turn = degrees * std::acos(-1.0) / 180, c = std::cos(turn), s = std::sin(turn);
  TDrawn d{{size, size, std::vector<std::uint8_t>(std::size_t(size) * std::size_t(size))}, {}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Back from the picture into the upright symbol.
      const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
      const double u = (c * dx + s * dy + half) / pixels, v = (-s * dx + c * dy + half) / pixels;
      const bool dark = u >= 0 && v >= 0 && symbol.IsDark(int(v), int(u));
      d.Picture.Pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] = dark ? 20 : 235;
    }
  }
  const double corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  for (std::size_t k = 0; k < 4; ++k) {
    const double x = corners[k][0], y = corners[k][1];
    d.Symbol.Corners[2 * k] = int(std::lround(centre + c * x - s * y));
    d.Symbol.Corners[2 * k + 1] = int(std::lround(centre + s * x + c * y));
  }
  return d;
}

TEST(ModuleWidth, CountedFromTheTimingPatternsOfEveryVersion) {
  struct TView {
    double Pixels, Degrees;
  };
  const TView views[] = {{3, 0}, {4.5, 12}, {7, 33}, {3.5, -45}};
  for (int version = 1; version <= 40; ++version) {
    qr::TSymbolOptions options;
    options.Version = version;
    const qr::TSymbol symbol = qr::EncodeBytes(std::string(std::size_t(version), 'q'), options);
    for (const TView& view : views) {
      SCOPED_TRACE(testing::Message() << "version " << version << ", " << view.Pixels
                                      << " px, turned " << view.Degrees);
      const TDrawn d = Drawn(symbol, view.Pixels, view.Degrees);
      EXPECT_EQ(qrread::SymbolModules(d.Picture, d.Symbol), 17 + 4 * version);
      const std::optional<double> width = qrread::ModulePixels(d.Picture, d.Symbol);
      ASSERT_TRUE(width);
      EXPECT_NEAR(*width, view.Pixels, view.Pixels * 0.05);
    }
  }
}

TEST(ModuleWidth, NoCountWhereNoTimingPatternShows) {
  qrread::TGreyPicture blank{200, 200, std::vector<std::uint8_t>(200 * 200, 255)};
  qrread::TReadSymbol symbol;
  symbol.Corners = {40, 40, 160, 40, 160, 160, 40, 160};
  EXPECT_FALSE(qrread::SymbolModules(blank, symbol)) << "a blank square";
  // Specks of dark and light at random: some symbol size always parts them
  // a little, never clearly.
  qrread::TGreyPicture specks{200, 200, {}};
  std::uint32_t state = 12345;
  for (int i = 0; i < 200 * 200; ++i) {
    state = state * 1103515245u + 12345u;
    specks.Pixels.push_back((state >> 16) % 2 ? 255 : 0);
  }
  symbol.Corners = {3, 3, 197, 3, 197, 197, 3, 197};
  EXPECT_FALSE(qrread::SymbolModules(specks, symbol)) << "specks";
  symbol.Corners = {0, 0, 100, 0, 0, 100, 0, 0};
  EXPECT_FALSE(qrread::ModulePixels(specks, symbol)) << "corners that make no quadrilateral";
}

// Each pixel against the mean of the square of radius max(8, side / 32)
// around it, cut by the picture's edges, as first written with a summed
// area table of the whole picture.
TEST(WideThreshold, EachPixelAgainstTheMeanOfItsSquare) {
  for (const auto& [width, height] : {std::pair{61, 47}, std::pair{300, 17}, std::pair{5, 400}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    qrread::TGreyPicture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i)
      picture.Pixels.push_back(std::uint8_t((i * 97 + i / width * 31) % 251));
    const qrread::TGreyPicture out = qrread::Thresholded(picture, qrread::TThreshold::Wide);
    ASSERT_EQ(out.Width, width);
    ASSERT_EQ(out.Height, height);
    const int radius = std::max(8, std::max(width, height) / 32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        long sum = 0, area = 0;
        for (int sy = std::max(0, y - radius); sy < std::min(height, y + radius + 1); ++sy)
          for (int sx = std::max(0, x - radius); sx < std::min(width, x + radius + 1); ++sx)
            sum += picture.Pixels[std::size_t(sy * width + sx)], ++area;
        const long value = picture.Pixels[std::size_t(y * width + x)];
        const int expected = value * area + 8 * area < sum ? 0 : 255;
        ASSERT_EQ(out.Pixels[std::size_t(y * width + x)], expected) << x << ", " << y;
      }
    }
  }
}

} // namespace
} // namespace qrclitest
