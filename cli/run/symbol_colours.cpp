/*
 * Settles on one ground colour from the drawn colours and the options, then measures the module
 * colour and, when given, the finder colour against it. Each colour travels with a name built from
 * the user's own option, so a message can quote it. The first pair that is refused throws, so
 * warnings are returned only when no pair was refused.
 */
#include "symbol_colours.h"

#include <cmath>
#include <cstdio>

#include "cli_errors.h"
#include "drawing_style.h"

namespace qrcli {
namespace {

std::string Hex(qr::TColor c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", qr::RedOf(c), qr::GreenOf(c), qr::BlueOf(c));
  return text;
}

// Rounds for messages only: 0.376 prints as "38 %", while the limits are compared with the
// unrounded value.
std::string Percent(double share) {
  return std::to_string(int(std::lround(share * 100))) + " %";
}

// The ground the modules lie on, as the user gave it: a styled symbol on a
// dark --back gets a light plate of its own.
struct TGround {
  qr::TColor Colour = qr::clWhite;
  std::string Name;
};

TGround GroundOf(qr::TColor backColour, const TCliOptions& options) {
  const std::string back = options.BackColor ? "--back " + Hex(*options.BackColor) : "";
  // Tested before transparency: a styled symbol on a dark colour is judged against its light plate
  // even when --transparent is given.
  if (options.IsStyled() && qr::IsDarkColour(backColour))
    return {qr::LightColourOn(backColour), "the light plate drawn on " + back};
  // Paper is taken as white here; a bitmap skips this case and is judged on its back colour.
  if (options.Transparent && options.OutputFormat != qr::TFileFormat::Bmp)
    return {qr::clWhite, "the paper it is printed on (--transparent)"};
  return {backColour, back.empty() ? "the default white ground" : back};
}

} // namespace

std::vector<std::string> CheckSymbolColours(qr::TColor symbolColour, qr::TColor backColour,
                                            const TCliOptions& options) {
  const TGround ground = GroundOf(backColour, options);
  struct TDark {
    qr::TColor Colour;
    std::string Name;
  };
  std::vector<TDark> darks{{symbolColour, options.SymbolColor
                                              ? "--color " + Hex(*options.SymbolColor)
                                              : "the default black modules"}};
  if (options.FinderColor)
    darks.push_back({*options.FinderColor, "--finder-color " + Hex(*options.FinderColor)});
  std::vector<std::string> warnings;
  for (const TDark& dark : darks) {
    // Signed: positive for modules darker than the ground, negative for lighter ones. Black on
    // white and white on black therefore differ in sign, and the floor below needs the absolute
    // value.
    const double contrast = qr::SymbolContrast(dark.Colour, ground.Colour);
    const std::string pair = dark.Name + " on " + ground.Name;
    if (std::abs(contrast) < qr::MinSymbolContrast)
      throw EInputError(pair + " has a symbol contrast of " + Percent(std::abs(contrast)) +
                        ", below the " + Percent(qr::MinSymbolContrast) +
                        " scanners need after printing (the difference of the two colours' "
                        "reflectance); use a darker dark colour or a lighter ground");
    if (contrast < 0 && options.IsStyled())
      throw EInputError(pair + ": the modules are lighter than their ground, and many readers do "
                               "not read light modules on dark");
    // A plain symbol gets this warning in place of the low contrast one, so each dark colour adds
    // at most one.
    if (contrast < 0)
      warnings.push_back(pair + ": the modules are lighter than their ground, and many readers "
                                "do not read light modules on dark");
    else if (contrast < qr::LowSymbolContrast)
      warnings.push_back(pair + " has a symbol contrast of " + Percent(contrast) + ", below the " +
                         Percent(qr::LowSymbolContrast) +
                         " that reads in every condition; a darker dark colour reads better");
  }
  return warnings;
}

} // namespace qrcli
