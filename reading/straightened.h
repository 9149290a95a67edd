// A symbol seen at a slant, drawn upright: the quadrilateral its corners make
// in the picture mapped onto a square, with a quiet zone around it that
// follows the same slant.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "grey_picture.h"

namespace qrread {

struct TPicturePoint {
  double X = 0, Y = 0;
};

// The projective map from an upright square picture onto the quadrilateral
// in the picture it was drawn from.
class TSlantedSquare {
public:
  // corners: x and y of the quadrilateral's four corners, in order round it
  // (either way: a square drawn from corners that go the other way round is
  // turned, never mirrored). None when the corners make no quadrilateral
  // (three on one line, or crossing).
  static std::optional<TSlantedSquare> Fit(const std::array<int, 8>& corners);

  // The square's side (the quadrilateral's longest edge, within limits) and
  // the margin added on each side, in pixels of the upright picture.
  int Side() const { return FSide; }
  int Margin() const { return FMargin; }
  int Width() const { return FSide + 2 * FMargin; }

  // Where the upright picture's point (x, y) lies in the picture.
  TPicturePoint At(double x, double y) const;

private:
  // x = (A u + B v + C) / w, y = (D u + E v + F) / w, w = G u + H v + 1, with
  // (u, v) in the unit square.
  double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0;
  int FSide = 0, FMargin = 0;
};

// The picture's grey at a point, bilinear between its pixels; white outside it.
std::uint8_t Sampled(const TGreyPicture& picture, TPicturePoint at);

// The upright picture of the square: each pixel sampled (bilinear) from the
// picture, white where it falls outside it.
TGreyPicture Straightened(const TGreyPicture& picture, const TSlantedSquare& square);

} // namespace qrread
