#include "straightened.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qrread {
namespace {

// The upright square's side stays within these: a symbol smaller than the
// least is drawn larger (the reader needs a few pixels a module), one larger
// than the most smaller (a read costs by the pixel; the most still gives the
// 177 modules of the largest symbol 4.5 pixels each).
constexpr int LeastSide = 84, MostSide = 800;

using TCorners = std::array<TPicturePoint, 4>;

double Cross(TPicturePoint o, TPicturePoint a, TPicturePoint b) {
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// +1 or -1 when every corner turns the same way (a convex quadrilateral),
// 0 otherwise.
int Turning(const TCorners& c) {
  int sign = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const double turn = Cross(c[k], c[(k + 1) % 4], c[(k + 2) % 4]);
    const int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
    if (s == 0 || (sign != 0 && s != sign))
      return 0;
    sign = s;
  }
  return sign;
}

} // namespace

std::optional<TSlantedSquare> TSlantedSquare::Fit(const std::array<int, 8>& corners) {
  TCorners c;
  for (std::size_t k = 0; k < 4; ++k)
    c[k] = {double(corners[2 * k]), double(corners[2 * k + 1])};
  const int turning = Turning(c);
  if (turning == 0)
    return std::nullopt;
  // The unit square's corners (0,0), (1,0), (1,1), (0,1) turn clockwise on
  // a picture whose y grows downwards: corners going the other way are taken
  // in the other order, so the upright picture is not a mirror image.
  if (turning < 0)
    std::swap(c[1], c[3]);
  double longest = 0;
  for (std::size_t k = 0; k < 4; ++k)
    longest = std::max(longest, std::hypot(c[(k + 1) % 4].X - c[k].X, c[(k + 1) % 4].Y - c[k].Y));

  // The square-to-quadrilateral map of Heckbert's "Fundamentals of Texture
  // Mapping", 1989.
  TSlantedSquare s;
  const double dx1 = c[1].X - c[2].X, dx2 = c[3].X - c[2].X,
               dx3 = c[0].X - c[1].X + c[2].X - c[3].X;
  const double dy1 = c[1].Y - c[2].Y, dy2 = c[3].Y - c[2].Y,
               dy3 = c[0].Y - c[1].Y + c[2].Y - c[3].Y;
  const double den = dx1 * dy2 - dx2 * dy1;
  if (den == 0)
    return std::nullopt;
  s.G = (dx3 * dy2 - dx2 * dy3) / den;
  s.H = (dx1 * dy3 - dx3 * dy1) / den;
  s.A = c[1].X - c[0].X + s.G * c[1].X;
  s.B = c[3].X - c[0].X + s.H * c[3].X;
  s.C = c[0].X;
  s.D = c[1].Y - c[0].Y + s.G * c[1].Y;
  s.E = c[3].Y - c[0].Y + s.H * c[3].Y;
  s.F = c[0].Y;
  s.FSide = std::clamp(int(std::ceil(longest)), LeastSide, MostSide);
  // About four modules of the smallest symbols: room for the reader to see
  // the finder patterns' edges even where the corners were a little short.
  s.FMargin = s.FSide / 6;
  return s;
}

TPicturePoint TSlantedSquare::At(double x, double y) const {
  const double u = (x - FMargin) / FSide, v = (y - FMargin) / FSide;
  const double w = G * u + H * v + 1;
  // Behind the horizon of a strong slant: no point of the picture.
  if (w <= 1e-9)
    return {-1e9, -1e9};
  return {(A * u + B * v + C) / w, (D * u + E * v + F) / w};
}

std::uint8_t Sampled(const TGreyPicture& p, TPicturePoint at) {
  const double x = at.X - 0.5, y = at.Y - 0.5;
  if (!(x >= 0 && y >= 0 && x <= p.Width - 1 && y <= p.Height - 1))
    return 255;
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, p.Width - 1), y1 = std::min(y0 + 1, p.Height - 1);
  const double fx = x - x0, fy = y - y0;
  const auto pixel = [&](int px, int py) {
    return double(p.Pixels[std::size_t(py) * std::size_t(p.Width) + std::size_t(px)]);
  };
  const double top = pixel(x0, y0) + (pixel(x1, y0) - pixel(x0, y0)) * fx;
  const double bottom = pixel(x0, y1) + (pixel(x1, y1) - pixel(x0, y1)) * fx;
  return std::uint8_t(std::lround(top + (bottom - top) * fy));
}

TGreyPicture Straightened(const TGreyPicture& picture, const TSlantedSquare& square) {
  const int width = square.Width();
  TGreyPicture out{width, width, std::vector<std::uint8_t>(std::size_t(width) * width)};
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x)
      out.Pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
          Sampled(picture, square.At(x + 0.5, y + 0.5));
  }
  return out;
}

} // namespace qrread
