#include "drawing_style.h"

#include <cmath>
#include <cstdio>

namespace qr {
namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(TColor c) {
  return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

std::string Hex(TColor c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
  return text;
}

} // namespace

double ContrastRatio(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkColour(TColor colour) {
  // Middle grey (sRGB 118) has relative luminance 0.18.
  return Luminance(colour) < 0.18;
}

std::string ContrastProblem(TColor dark, TColor light, const std::string& darkName) {
  const double ratio = ContrastRatio(dark, light);
  char shown[16];
  std::snprintf(shown, sizeof shown, "%.2f", ratio);
  if (Luminance(dark) >= Luminance(light))
    return darkName + " " + Hex(dark) + " is not darker than the light colour " + Hex(light) +
           " (contrast " + shown + ":1); many readers do not read light modules on dark";
  if (ratio < MinContrastRatio)
    return darkName + " " + Hex(dark) + " on " + Hex(light) + " has a contrast of " + shown +
           ":1, below the " + std::to_string(int(MinContrastRatio)) + ":1 readers need";
  return "";
}

} // namespace qr
