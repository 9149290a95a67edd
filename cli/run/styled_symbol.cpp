/*
 * Checks the colours of a run and, when it has a logo, settles the logo's size and the version and
 * level that carry it. FitStyleAndColours lets ChooseLogoSymbol search with a callback that asks
 * the encoder whether the data fits, then stores the percent in the sheet's style and moves the
 * encoder with MoveTo. The encoder must already hold a version the data fits, as that is the base
 * for the default size and the warning. WriteLogoInfo measures the logo again from the same style
 * and encoder, so it belongs after the fitting.
 */
#include "styled_symbol.h"

#include <algorithm>
#include <cmath>

#include "cli_errors.h"
#include "cli_limits.h"
#include "logo_fit.h"
#include "symbol_colours.h"
#include "symbol_generation.h"
#include "symbol_names.h"

namespace qrcli {
namespace {

// A logo may take the symbol this many versions above the one the data
// needs without a word; beyond, the run says what a smaller logo keeps.
constexpr int QuietVersionRaise = 3;
// The default logo is no smaller than this, when some symbol takes it.
constexpr int SmallestDefaultPercent = 10;

// Turns a percent of the width into the area the fit works with: 20 % of a logo 200 wide and 100
// high gives a width share of 0.2 and an aspect of 0.5. It needs style.Logo set and a width above
// 0, as it divides by it.
qr::TLogoArea AreaOf(const qr::TDrawingStyle& style, int percent) {
  return {percent / 100.0, double(style.Logo->Height) / style.Logo->Width, style.LogoMargin};
}

int LargestPercentAt(const qr::TDrawingStyle& style, int version, int eclevel) {
  const double aspect = double(style.Logo->Height) / style.Logo->Width;
  return qr::LargestLogoPercent(qr::TCodewordMap(version), eclevel, aspect, style.LogoMargin);
}

// The default size follows the symbol made: the smallest symbol that takes
// a logo of SmallestDefaultPercent (or, when none does, the symbol the data
// needs), and the largest logo that symbol takes, up to DefaultLogoPercent.
int DefaultPercent(const qr::TDrawingStyle& style, const qr::TLogoRequest& base,
                   const qr::TDataHolds& holds, int plainVersion, int plainEclevel) {
  qr::TLogoRequest request = base;
  request.Area = AreaOf(style, SmallestDefaultPercent);
  const qr::TLogoChoice choice = qr::ChooseLogoSymbol(request, holds);
  const int percent = choice.Found ? LargestPercentAt(style, choice.Fit.Version, choice.Fit.Eclevel)
                                   : LargestPercentAt(style, plainVersion, plainEclevel);
  // A largest size of 0 becomes 1, so the caller still has a size to try and gets its refusal,
  // with the reason, from the usual search.
  return std::clamp(percent, 1, DefaultLogoPercent);
}

// Goes from the worst case down: version 0 means that not even the data fits, then comes what
// failed at the symbol in choice.Fit, then the size that would work. A block with 9 codewords
// covered of the 14 it corrects is refused, since half is 7.
std::string Refusal(int percent, const qr::TLogoChoice& choice) {
  const qr::TLogoFit& fit = choice.Fit;
  std::string why = "the logo at " + std::to_string(percent) + " % of the width does not fit: ";
  if (fit.Version == 0)
    return why + "the data fits no symbol";
  why += "at " + qr::SymbolName(fit.Version, fit.Eclevel);
  why += fit.CoversPatterns
             ? " it covers finder, timing or format modules"
             : " a block would lose " + std::to_string(fit.WorstErased) + " of the " +
                   std::to_string(fit.WorstCorrectable) + " codewords it corrects, more than half";
  if (choice.LargestPercent == 0)
    return why + "; no --logo-size fits";
  return why + "; the largest --logo-size that fits is " + std::to_string(choice.LargestPercent) +
         " (at " + qr::SymbolName(choice.LargestVersion, choice.LargestEclevel) + ")";
}

// The largest logo some symbol up to version `last` takes (0 for none).
int LargestPercentUpTo(const qr::TDrawingStyle& style, const qr::TLogoRequest& request,
                       const qr::TDataHolds& holds, int last) {
  int largest = 0;
  // A requested version is where the search starts, not the only one tried. If it lies above
  // `last`, the loop does not run and the result is 0, which makes the caller leave out its hint.
  const int first = request.Version != 0 ? request.Version : qr::MinVersion;
  for (int v = first; v <= std::min(last, qr::MaxVersion); ++v)
    for (int level = request.Eclevel; level <= qr::EclevelH; ++level)
      if (holds(v, level))
        largest = std::max(largest, LargestPercentAt(style, v, level));
  return largest;
}

// When neither setting changes, the symbols already prepared still stand. Otherwise both go in
// before PrepareSymbols, so that it runs once, for the final pair.
void MoveTo(TSymbolSet& symbols, int version, int eclevel) {
  qr::TQREncoder& encoder = *symbols.Encoder;
  if (eclevel == encoder.Eclevel() && version == encoder.Version())
    return;
  encoder.SetEclevel(eclevel);
  encoder.SetVersion(version);
  PrepareSymbols(symbols);
}

} // namespace

TStyleFit FitStyleAndColours(TSymbolSet& symbols, const TCliOptions& options) {
  TStyleFit result;
  const qr::TSheetPlan& sheet = symbols.Job.Sheet;
  // Comes before the return for runs without a logo, so that plain symbols have their colours
  // checked too.
  result.Warnings = CheckSymbolColours(sheet.SymbolColor, sheet.BackColor, options);
  qr::TDrawingStyle& style = symbols.Job.Sheet.Style;
  if (!options.IsStyled() || !style.Logo)
    return result;
  qr::TQREncoder& encoder = *symbols.Encoder;
  // Keeps the encoder's mode and segmentation, so the search varies version and level only. It
  // holds the encoder by reference and asks for trial fits without moving it.
  const qr::TDataHolds holds = [&encoder](int version, int eclevel) {
    return encoder.AllPiecesFit({version, eclevel, encoder.Emode(), encoder.Segmentation()});
  };
  // Taken before MoveTo changes the encoder; the warning below compares against the version the
  // data needs without a logo.
  const int plainVersion = encoder.Version(), plainEclevel = encoder.Eclevel();
  // The level asked for is the least the symbol gets; without one, any.
  qr::TLogoRequest request{options.Version.value_or(0), options.Eclevel.value_or(qr::EclevelL), {}};
  const int percent = options.LogoPercent.value_or(
      DefaultPercent(style, request, holds, plainVersion, plainEclevel));
  request.Area = AreaOf(style, percent);
  const qr::TLogoChoice choice = qr::ChooseLogoSymbol(request, holds);
  if (!choice.Found) {
    result.Refused = Refusal(percent, choice);
    // --info then describes the closest symbol that takes a logo, or none.
    result.Describable = choice.LargestPercent > 0;
    if (result.Describable) {
      // The size that fits replaces the refused one, so that size, version and level describe one
      // symbol that could be made.
      style.LogoPercent = choice.LargestPercent;
      MoveTo(symbols, choice.LargestVersion, choice.LargestEclevel);
    }
    return result;
  }
  style.LogoPercent = percent;
  MoveTo(symbols, choice.Fit.Version, choice.Fit.Eclevel);
  // With data that needs version 4, a logo may raise the symbol to 7 in silence; 8 brings the
  // warning, and the hint then looks for a size that stays within 7.
  if (choice.Fit.Version > plainVersion + QuietVersionRaise) {
    std::string warning = "the logo at " + std::to_string(percent) +
                          " % of the width raises the symbol from version " +
                          std::to_string(plainVersion) + " to " +
                          std::to_string(choice.Fit.Version);
    const int within = LargestPercentUpTo(style, request, holds, plainVersion + QuietVersionRaise);
    if (within > 0)
      warning += "; --logo-size " + std::to_string(within) + " keeps it at version " +
                 std::to_string(plainVersion + QuietVersionRaise) + " or below";
    result.Warnings.push_back(std::move(warning));
  }
  return result;
}

// Does the whole fitting, so the style and the symbols change just as there.
std::string FitStyle(TSymbolSet& symbols, const TCliOptions& options) {
  return FitStyleAndColours(symbols, options).Refused;
}

void WriteLogoInfo(std::ostream& out, const TSymbolSet& symbols) {
  const qr::TDrawingStyle& style = symbols.Job.Sheet.Style;
  const qr::TQREncoder& encoder = *symbols.Encoder;
  // A version below MinVersion is no symbol that could be measured, so nothing is written.
  if (!style.HasLogo() || encoder.Version() < qr::MinVersion)
    return;
  const qr::TLogoFit fit =
      qr::FitLogo(qr::TCodewordMap(encoder.Version()), encoder.Eclevel(), style.LogoArea());
  // Rounds to the nearest whole percent: a share of 0.126 is written as 13.
  const auto percent = [](double share) { return std::to_string(int(std::lround(share * 100))); };
  out << "LogoSize=" << style.LogoPercent << "\n";
  out << "LogoModules=" << percent(fit.ModuleShare) << "%\n";
  out << "LogoWorstBlock=" << fit.WorstErased << "/" << fit.WorstCorrectable << "\n";
  out << "LogoBlockUse=" << percent(fit.WorstUse()) << "%\n";
  out << "LogoMarginLeft=" << fit.MarginLeft() << "\n";
}

} // namespace qrcli
