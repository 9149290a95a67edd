#include "styled_symbol.h"

#include <algorithm>
#include <cmath>

#include "cli_errors.h"
#include "cli_limits.h"
#include "logo_fit.h"
#include "symbol_generation.h"
#include "symbol_names.h"

namespace qrcli {
namespace {

void CheckColours(const qr::TSheetPlan& sheet, const TCliOptions& options) {
  const qr::TColor light = qr::LightColourOn(sheet.BackColor);
  std::string problem = qr::ContrastProblem(sheet.SymbolColor, light, "--color");
  if (problem.empty() && options.FinderColor)
    problem = qr::ContrastProblem(*options.FinderColor, light, "--finder-color");
  if (!problem.empty())
    throw EInputError(problem);
}

qr::TLogoArea AreaOf(const qr::TDrawingStyle& style, int percent) {
  return {percent / 100.0, double(style.Logo->Height) / style.Logo->Width, style.LogoMargin};
}

// The largest width up to DefaultLogoPercent that fits the symbol the data
// asks for, or, when that is small, the one at level H.
int DefaultPercent(const qr::TDrawingStyle& style, int version, int eclevel, int versionAtH) {
  const double aspect = double(style.Logo->Height) / style.Logo->Width;
  int percent =
      qr::LargestLogoPercent(qr::TCodewordMap(version), eclevel, aspect, style.LogoMargin);
  constexpr int WorthRaising = 10;
  if (percent < WorthRaising && versionAtH != 0)
    percent = std::max(percent, qr::LargestLogoPercent(qr::TCodewordMap(versionAtH), qr::EclevelH,
                                                       aspect, style.LogoMargin));
  return std::clamp(percent, 1, DefaultLogoPercent);
}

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
         " (at " + qr::SymbolName(choice.LargestVersion, qr::EclevelH) + ")";
}

} // namespace

std::string FitStyle(TSymbolSet& symbols, const TCliOptions& options) {
  if (!options.IsStyled())
    return "";
  CheckColours(symbols.Job.Sheet, options);
  qr::TDrawingStyle& style = symbols.Job.Sheet.Style;
  if (!style.Logo)
    return "";
  qr::TQREncoder& encoder = *symbols.Encoder;
  const auto holds = [&encoder](int version, int eclevel) {
    return encoder.AllPiecesFit({version, eclevel, encoder.Emode(), encoder.Segmentation()});
  };
  const int fixed = options.Version.value_or(0);
  int versionAtH = fixed;
  if (fixed == 0)
    for (int v = qr::MinVersion; v <= qr::MaxVersion && versionAtH == 0; ++v)
      versionAtH = holds(v, qr::EclevelH) ? v : 0;
  const int percent = options.LogoPercent.value_or(
      DefaultPercent(style, encoder.Version(), encoder.Eclevel(), versionAtH));
  const qr::TLogoChoice choice =
      qr::ChooseLogoSymbol({fixed, encoder.Eclevel(), AreaOf(style, percent)}, holds);
  if (!choice.Found)
    return Refusal(percent, choice);
  style.LogoPercent = percent;
  if (choice.Fit.Eclevel != encoder.Eclevel() || choice.Fit.Version != encoder.Version()) {
    encoder.SetEclevel(choice.Fit.Eclevel);
    encoder.SetVersion(choice.Fit.Version);
    PrepareSymbols(symbols);
  }
  return "";
}

void WriteLogoInfo(std::ostream& out, const TSymbolSet& symbols) {
  const qr::TDrawingStyle& style = symbols.Job.Sheet.Style;
  const qr::TQREncoder& encoder = *symbols.Encoder;
  if (!style.HasLogo() || encoder.Version() < qr::MinVersion)
    return;
  const qr::TLogoFit fit =
      qr::FitLogo(qr::TCodewordMap(encoder.Version()), encoder.Eclevel(), style.LogoArea());
  const auto percent = [](double share) { return std::to_string(int(std::lround(share * 100))); };
  out << "LogoSize=" << style.LogoPercent << "\n";
  out << "LogoModules=" << percent(fit.ModuleShare) << "%\n";
  out << "LogoWorstBlock=" << fit.WorstErased << "/" << fit.WorstCorrectable << "\n";
  out << "LogoBlockUse=" << percent(fit.WorstUse()) << "%\n";
  out << "LogoMarginLeft=" << fit.MarginLeft() << "\n";
}

} // namespace qrcli
