#include "module_width.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "straightened.h"
#include "symbol_search.h"

namespace qrread {
namespace {

constexpr int LeastModules = 21, MostModules = 177, ModulesStep = 4;

// A count is taken only when its timing patterns part dark from light this
// clearly: the mean of their light modules at least this many grey levels
// above the mean of their dark ones, and nearly every module on its side
// of the middle.
constexpr double LeastContrast = 40;
constexpr double LeastAgreement = 0.8;

struct TTimingFit {
  double Contrast = 0;  // mean of the light modules less the mean of the dark
  double Agreement = 0; // share of modules on their side of the middle
};

// The timing patterns of a symbol of n modules a side, read at their
// modules' centres: row 6 and column 6, from module 8 to module n - 9,
// dark at even modules. The square maps the symbol onto the unit square.
TTimingFit FitTiming(const TGreyPicture& picture, const TSlantedSquare& square, int n) {
  const double side = square.Side(), margin = square.Margin();
  const auto at = [&](double row, double col) {
    return double(Sampled(
        picture, square.At(margin + (col + 0.5) / n * side, margin + (row + 0.5) / n * side)));
  };
  std::vector<double> dark, light;
  for (int k = 8; k <= n - 9; ++k) {
    auto& into = k % 2 == 0 ? dark : light;
    into.push_back(at(6, k));
    into.push_back(at(k, 6));
  }
  const auto mean = [](const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
  };
  const double darkMean = mean(dark), lightMean = mean(light);
  const double middle = (darkMean + lightMean) / 2;
  const auto below = std::count_if(dark.begin(), dark.end(), [&](double x) { return x < middle; });
  const auto above =
      std::count_if(light.begin(), light.end(), [&](double x) { return x > middle; });
  return {lightMean - darkMean, double(below + above) / double(dark.size() + light.size())};
}

} // namespace

std::optional<int> SymbolModules(const TGreyPicture& picture, const TReadSymbol& symbol) {
  const std::optional<TSlantedSquare> square = TSlantedSquare::Fit(symbol.Corners);
  if (!square)
    return std::nullopt;
  // At a wrong count the samples drift across the alternating modules, so
  // dark and light mix and the contrast falls away.
  std::optional<int> best;
  double bestContrast = LeastContrast;
  for (int n = LeastModules; n <= MostModules; n += ModulesStep) {
    const TTimingFit fit = FitTiming(picture, *square, n);
    if (fit.Agreement >= LeastAgreement && fit.Contrast >= bestContrast) {
      best = n;
      bestContrast = fit.Contrast;
    }
  }
  return best;
}

std::optional<double> ModulePixels(const TGreyPicture& picture, const TReadSymbol& symbol) {
  const std::optional<int> modules = SymbolModules(picture, symbol);
  if (!modules)
    return std::nullopt;
  return ShortestSide(symbol) / *modules;
}

double ScaleForModules(double modulePixels) {
  return std::min(1.0, AmpleModulePixels / modulePixels);
}

} // namespace qrread
