#include "print_photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace qrread {
namespace {

// Light adds up linearly, so the camera's averaging, blur and lighting work
// on linear values; the photo is stored as sRGB, as phones store it.
double Linear(double srgb) {
  const double c = srgb / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t Encoded(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return std::uint8_t(std::lround(c * 255));
}

// A separable Gaussian blur of the linear picture, edges repeated.
void Blur(std::vector<double>& pixels, int width, int height, double sigma) {
  if (sigma <= 0)
    return;
  const int r = std::max(1, int(std::ceil(3 * sigma)));
  std::vector<double> kernel(std::size_t(2 * r + 1));
  double sum = 0;
  for (int i = -r; i <= r; ++i)
    sum += kernel[std::size_t(i + r)] = std::exp(-0.5 * i * i / (sigma * sigma));
  for (double& k : kernel)
    k /= sum;
  std::vector<double> line;
  const auto pass = [&](int lines, int length, std::size_t lineStep, std::size_t step) {
    line.resize(std::size_t(length));
    for (int l = 0; l < lines; ++l) {
      const std::size_t start = std::size_t(l) * lineStep;
      for (int i = 0; i < length; ++i)
        line[std::size_t(i)] = pixels[start + std::size_t(i) * step];
      for (int i = 0; i < length; ++i) {
        double v = 0;
        for (int j = -r; j <= r; ++j)
          v += kernel[std::size_t(j + r)] * line[std::size_t(std::clamp(i + j, 0, length - 1))];
        pixels[start + std::size_t(i) * step] = v;
      }
    }
  };
  pass(height, width, std::size_t(width), 1);
  pass(width, height, 1, std::size_t(width));
}

// The standard luminance quantisation table, row by row.
constexpr std::array<int, 64> LuminanceTable = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

} // namespace

std::span<const TPhotoVariant> PhotoVariants() {
  // A phone held over a print: close and square on, at arm's length and
  // turned, from a slant (a perspective of 1.1 is about 10 degrees off the
  // axis; zbar loses large symbols from about 1.2), in the shade of the
  // hand, out of focus.
  static constexpr TPhotoVariant Variants[] = {
      {"square on, 4 px a module", 4, 3, 1.0, 0.3, 0.03, 0.6, 2, 75},
      {"turned 20 degrees, 3 px a module", 3, 20, 1.0, 0.4, 0.04, 0.6, 2, 70},
      {"turned 45 degrees, 3.5 px a module", 3.5, -45, 1.0, 0.4, 0.04, 0.6, 2, 70},
      {"slanted, 3.5 px a module", 3.5, 8, 1.1, 0.4, 0.04, 0.6, 2, 70},
      {"slanted and turned, 4 px a module", 4, 100, 1.1, 0.45, 0.05, 0.65, 2, 70},
      {"in shade, 4 px a module", 4, -12, 1.05, 0.6, 0.06, 0.65, 2, 70},
      {"out of focus, 6 px a module", 6, 30, 1.05, 0.4, 0.04, 1.4, 2, 70},
      {"upside down, 3 px a module", 3, 175, 1.05, 0.4, 0.04, 0.6, 2, 60},
  };
  return Variants;
}

TGreyPicture Photographed(const TGreyPicture& print, double modulePixels,
                          const TPhotoVariant& variant) {
  const double scale = variant.ModulePixels / modulePixels;
  const double w = print.Width * scale, h = print.Height * scale;
  const int border = int(std::ceil(4 * variant.ModulePixels));
  const int side = int(std::ceil(std::hypot(w, h) * std::max(1.0, variant.Tilt))) + 2 * border;
  // The print lies on white paper: a ground of another colour is a
  // rectangle on it, as readers see a label.
  constexpr double Paper = 1.0;
  const double turn = variant.TurnDegrees * std::numbers::pi / 180;
  const double cosT = std::cos(turn), sinT = std::sin(turn);
  // Perspective: a point at height y of the photo's frame is seen at 1 / (1
  // - k y) of its size, so the near edge is Tilt times the far one.
  const double k = 2 * (variant.Tilt - 1) / ((variant.Tilt + 1) * std::max(w, h));
  const std::vector<double> linear = [&] {
    std::vector<double> table(256);
    for (int g = 0; g < 256; ++g)
      table[std::size_t(g)] = Linear(g);
    return table;
  }();

  // Each photo pixel averages 3 x 3 points of the print, as a sensor's cell
  // gathers the light falling on it.
  constexpr int Sub = 3;
  std::vector<double> photo(std::size_t(side) * std::size_t(side));
  const double middle = side / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      double sum = 0;
      for (int sy = 0; sy < Sub; ++sy) {
        for (int sx = 0; sx < Sub; ++sx) {
          const double X = x + (sx + 0.5) / Sub - middle, Y = y + (sy + 0.5) / Sub - middle;
          const double v = Y / (1 - k * Y), u = X * (1 + k * v);
          const double px = (cosT * u + sinT * v) / scale + print.Width / 2.0;
          const double py = (-sinT * u + cosT * v) / scale + print.Height / 2.0;
          const int ix = int(std::floor(px)), iy = int(std::floor(py));
          sum += ix >= 0 && iy >= 0 && ix < print.Width && iy < print.Height
                     ? linear[print.Pixels[std::size_t(iy) * std::size_t(print.Width) +
                                           std::size_t(ix)]]
                     : Paper;
        }
      }
      photo[std::size_t(y) * std::size_t(side) + std::size_t(x)] = sum / (Sub * Sub);
    }
  }
  Blur(photo, side, side, variant.BlurPixels);

  TGreyPicture out{side, side, std::vector<std::uint8_t>(photo.size())};
  std::mt19937 random(1);
  std::normal_distribution<double> grain(0, std::max(variant.Noise, 1));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(side) + std::size_t(x);
      const double light = 1 - variant.LightFall * (x + y) / (2.0 * side);
      const double seen = variant.Flare + (1 - variant.Flare) * photo[at] * light;
      const double noisy = Encoded(seen) + (variant.Noise > 0 ? grain(random) : 0);
      out.Pixels[at] = std::uint8_t(std::clamp(std::lround(noisy), 0L, 255L));
    }
  }
  if (variant.JpegQuality > 0)
    JpegRoundTrip(out, variant.JpegQuality);
  return out;
}

void JpegRoundTrip(TGreyPicture& picture, int quality) {
  quality = std::clamp(quality, 1, 100);
  const int percent = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::array<double, 64> step{};
  for (std::size_t i = 0; i < 64; ++i)
    step[i] = std::clamp((LuminanceTable[i] * percent + 50) / 100, 1, 255);
  // cosines[u][x] = C(u) / 2 * cos((2x + 1) u pi / 16)
  std::array<std::array<double, 8>, 8> cosines{};
  for (int u = 0; u < 8; ++u)
    for (int x = 0; x < 8; ++x)
      cosines[std::size_t(u)][std::size_t(x)] =
          (u == 0 ? std::sqrt(0.5) : 1.0) / 2 * std::cos((2 * x + 1) * u * std::numbers::pi / 16);

  const int width = picture.Width, height = picture.Height;
  const auto at = [&](int x, int y) -> std::uint8_t& {
    return picture.Pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  };
  std::array<double, 64> block{}, rows{}, coefficients{};
  for (int by = 0; by < height; by += 8) {
    for (int bx = 0; bx < width; bx += 8) {
      // Past the picture's edge a block repeats its last pixels, as encoders pad.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          block[std::size_t(8 * y + x)] =
              at(std::min(bx + x, width - 1), std::min(by + y, height - 1)) - 128.0;
      for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
          double s = 0;
          for (int x = 0; x < 8; ++x)
            s += cosines[std::size_t(u)][std::size_t(x)] * block[std::size_t(8 * y + x)];
          rows[std::size_t(8 * y + u)] = s;
        }
      for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
          double s = 0;
          for (int y = 0; y < 8; ++y)
            s += cosines[std::size_t(v)][std::size_t(y)] * rows[std::size_t(8 * y + u)];
          const std::size_t i = std::size_t(8 * v + u);
          coefficients[i] = std::round(s / step[i]) * step[i];
        }
      // The inverse transform, columns then rows.
      for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
          double s = 0;
          for (int v = 0; v < 8; ++v)
            s += cosines[std::size_t(v)][std::size_t(y)] * coefficients[std::size_t(8 * v + u)];
          rows[std::size_t(8 * y + u)] = s;
        }
      for (int y = 0; y < 8 && by + y < height; ++y)
        for (int x = 0; x < 8 && bx + x < width; ++x) {
          double s = 0;
          for (int u = 0; u < 8; ++u)
            s += cosines[std::size_t(u)][std::size_t(x)] * rows[std::size_t(8 * y + u)];
          at(bx + x, by + y) = std::uint8_t(std::clamp(std::lround(s + 128), 0L, 255L));
        }
    }
  }
}

} // namespace qrread
