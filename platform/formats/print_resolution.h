// How large a picture is on paper: its pixels per inch.
//
// Bitmaps hold a whole number of pixels per inch; a vector picture may hold
// any, so that a module of a whole number of pixels measures exactly the
// millimetres asked for.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qr {

inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PointsPerInch = 72;

struct TResolution {
  double PixelsPerInch = 96; // the screen's, which the window and BMP files have always used

  double Millimetres(double pixels) const { return pixels * MillimetresPerInch / PixelsPerInch; }
  double Points(double pixels) const { return pixels * PointsPerInch / PixelsPerInch; }
  // As PNG and BMP headers hold it, rounded.
  std::uint32_t PixelsPerMetre() const {
    return std::uint32_t(std::lround(PixelsPerInch * 1000 / MillimetresPerInch));
  }

  bool operator==(const TResolution&) const = default;
};

// value with at most places decimals, without trailing zeros: "12.7", "3".
inline std::string DecimalText(double value, int places) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
      out.pop_back();
  }
  return out == "-0" ? "0" : out;
}

} // namespace qr
