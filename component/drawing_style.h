// How a symbol's modules are drawn: shapes, the finder patterns' colour and
// a logo in the middle. A style changes the drawing only; the symbol, its
// codewords and its modules stay what the encoder made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics.h"
#include "logo_fit.h"

namespace qr {

enum class TModuleShape : std::uint8_t { Square, Dot, Rounded };
enum class TFinderShape : std::uint8_t { Square, Rounded, Dot };

// A logo's pixels, decoded once and shared by every symbol drawn with it,
// row by row, already over the light colour.
using TLogoPicture = TPixelImage;

struct TDrawingStyle {
  TModuleShape ModuleShape = TModuleShape::Square;
  TFinderShape FinderShape = TFinderShape::Square;
  std::optional<TColor> FinderColor; // none: the symbol colour
  std::shared_ptr<const TLogoPicture> Logo;
  int LogoPercent = 0; // the logo's width in percent of the symbol's width
  int LogoMargin = 0;  // light modules around the logo

  bool HasLogo() const { return Logo && Logo->Width > 0 && Logo->Height > 0 && LogoPercent > 0; }
  bool IsPlain() const {
    return ModuleShape == TModuleShape::Square && FinderShape == TFinderShape::Square &&
           !FinderColor && !HasLogo();
  }
  // The area the logo clears, for the block rule and the drawing alike.
  TLogoArea LogoArea() const {
    if (!HasLogo())
      return {};
    return {LogoPercent / 100.0, double(Logo->Height) / Logo->Width, LogoMargin};
  }
  bool operator==(const TDrawingStyle&) const = default;
};

// The smallest module, in pixels, that dots and rounded corners are drawn
// in; below it a curve is a staircase of one or two pixels.
inline constexpr int MinStyledPxmag = 4;
// A dot's diameter in modules: large enough that a reader sampling the
// module's middle, also a little off, still sees it dark.
inline constexpr double DotDiameter = 0.8;

// The contrast of two colours as the ratio of their relative luminances
// (sRGB, plus 0.05 each): 1 for equal colours, 21 for black on white.
double ContrastRatio(TColor a, TColor b);
// A colour's relative luminance (sRGB, 0 black .. 1 white): the share of
// the light falling on it that a print of it sends back, its reflectance.
double Luminance(TColor colour);
// The symbol contrast a scanner sees, as print grading measures it: the
// light colour's reflectance less the dark colour's, -1..1; 1 for black on
// white, negative when the modules are the lighter.
double SymbolContrast(TColor dark, TColor light);
// Below MinSymbolContrast readers lose a printed and photographed symbol
// (black modules on grounds of 12 % reflectance lose photographs even when
// the ground fills the paper, on grounds up to 28 % every photograph when
// the ground lies on white paper), and print grading fails it. Up to LowSymbolContrast the readers
// lose some photographs of a ground printed on white paper (on 43 %, B0B0B0, zxing-cpp loses 2 of
// 8; on 53 %, C0C0C0, 1).
inline constexpr double MinSymbolContrast = 0.20;
inline constexpr double LowSymbolContrast = 0.50;
// Whether a colour is dark: its relative luminance is below the middle grey's.
// A styled symbol on a dark background gets a light plate (its quiet zone
// and modules' ground), so that it reads as dark modules on light.
bool IsDarkColour(TColor colour);
inline constexpr TColor PlateColour = clWhite;
// The light colour the modules of a styled symbol lie on.
inline TColor LightColourOn(TColor background) {
  return IsDarkColour(background) ? PlateColour : background;
}

} // namespace qr
