/*
 * Derives contrast and darkness from relative luminance, for which each sRGB channel is first made
 * linear.
 */
#include "drawing_style.h"

#include <cmath>

namespace qr {
namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminance(TColor c) {
  return 0.2126 * Linear(RedOf(c)) + 0.7152 * Linear(GreenOf(c)) + 0.0722 * Linear(BlueOf(c));
}

double SymbolContrast(TColor dark, TColor light) {
  return Luminance(light) - Luminance(dark);
}

// Taking the larger luminance as numerator makes the argument order irrelevant.
double ContrastRatio(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Grey 117 gives about 0.178 and is dark; 118 gives about 0.181 and is not.
bool IsDarkColour(TColor colour) {
  // Middle grey (sRGB 118) has relative luminance 0.18.
  return Luminance(colour) < 0.18;
}

} // namespace qr
