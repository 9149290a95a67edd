#include "logo_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "qr_symbol.h"

namespace qr {
namespace {

// Box edges a hair inside a module boundary do not touch the next module.
constexpr double EdgeTolerance = 1e-9;

// Readers locate and sample the symbol by these. An alignment pattern is
// the exception: one the logo meets is drawn whole over it, in a light ring
// (KeptAlignmentOf), as zbar misreads a symbol whose middle alignment
// pattern lies under a logo and reads it when the pattern shows.
bool IsCoveredPattern(TModuleRole role) {
  return role != TModuleRole::Data && role != TModuleRole::Remainder &&
         role != TModuleRole::Alignment;
}

TLogoArea WithPercent(double aspect, int margin, int percent) {
  return {percent / 100.0, aspect, margin};
}

} // namespace

TLogoBox LogoBoxOf(int side, const TLogoArea& area) {
  const double width = area.WidthShare * side;
  const double height = width * area.Aspect;
  return {(side - width) / 2, (side - height) / 2, width, height};
}

TModuleBox ClearedModulesOf(int side, const TLogoArea& area) {
  if (area.WidthShare <= 0)
    return {};
  const TLogoBox box = LogoBoxOf(side, area);
  const auto low = [&](double edge) {
    return std::clamp(int(std::floor(edge - area.Margin + EdgeTolerance)), 0, side);
  };
  const auto high = [&](double edge) {
    return std::clamp(int(std::ceil(edge + area.Margin - EdgeTolerance)), 0, side);
  };
  return {low(box.Left), low(box.Top), high(box.Left + box.Width), high(box.Top + box.Height)};
}

TLogoFit FitLogo(const TCodewordMap& map, int eclevel, const TLogoArea& area) {
  const TVersionSpec& table = VersionSpecs()[std::size_t(map.Version())];
  const int side = map.Side();
  const TModuleBox cleared = ClearedModulesOf(side, area);
  TLogoFit fit;
  fit.Version = map.Version();
  fit.Eclevel = eclevel;

  // A codeword counts once however many of its modules are cleared. The
  // light ring round a kept alignment pattern is cleared like the rest.
  std::vector<bool> touched(std::size_t(table.TotalCodewords), false);
  for (int y = cleared.Top; y < cleared.Bottom; ++y) {
    for (int x = cleared.Left; x < cleared.Right; ++x) {
      const TModuleRole role = map.Role(x, y);
      fit.CoversPatterns = fit.CoversPatterns || IsCoveredPattern(role);
      fit.ClearedModules += role != TModuleRole::Alignment;
      if (const int n = map.Codeword(x, y); n >= 0)
        touched[std::size_t(n)] = true;
    }
  }
  fit.ModuleShare = double(fit.ClearedModules) / (double(side) * side);
  std::vector<int> erased(std::size_t(BlockCount(table, eclevel)), 0);
  for (int n = 0; n < table.TotalCodewords; ++n)
    if (touched[std::size_t(n)])
      ++erased[std::size_t(CodewordSource(table, eclevel, n).Block)];

  bool blocksKeepHalf = true;
  for (int b = 0; b < int(erased.size()); ++b) {
    const int correctable = BlockCorrectable(table, eclevel, b);
    const int lost = erased[std::size_t(b)];
    blocksKeepHalf = blocksKeepHalf && 2 * lost <= correctable;
    // Compared as fractions lost / correctable without dividing.
    if (b == 0 || lost * fit.WorstCorrectable > fit.WorstErased * correctable) {
      fit.WorstBlock = b;
      fit.WorstErased = lost;
      fit.WorstCorrectable = correctable;
    }
  }
  fit.Fits = blocksKeepHalf && !fit.CoversPatterns;
  return fit;
}

std::vector<TModuleBox> KeptAlignmentOf(const TCodewordMap& map, const TModuleBox& cleared) {
  const TVersionSpec& table = VersionSpecs()[std::size_t(map.Version())];
  std::vector<TModuleBox> kept;
  for (int i = 0; i < table.AlignCount; ++i) {
    for (int j = 0; j < table.AlignCount; ++j) {
      const int cx = table.AlignPos[std::size_t(j)], cy = table.AlignPos[std::size_t(i)];
      if (map.Role(cx, cy) != TModuleRole::Alignment)
        continue; // a place the finder patterns take
      const TModuleBox ring{cx - 3, cy - 3, cx + 4, cy + 4};
      if (ring.Left < cleared.Right && cleared.Left < ring.Right && ring.Top < cleared.Bottom &&
          cleared.Top < ring.Bottom)
        kept.push_back(ring);
    }
  }
  return kept;
}

int LargestLogoPercent(const TCodewordMap& map, int eclevel, double aspect, int margin) {
  int lo = 0, hi = 100; // lo fits (0 trivially), every width above hi fails
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (FitLogo(map, eclevel, WithPercent(aspect, margin, mid)).Fits)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

bool HasMiddleAlignment(int version) {
  // Where the spacing does not divide evenly, the first gap takes the rest,
  // and the middle pattern of versions 36 and 39 lies two modules short of
  // the middle: look two modules round it.
  constexpr int Reach = 2;
  const TCodewordMap map(version);
  const int middle = map.Side() / 2;
  for (int y = middle - Reach; y <= middle + Reach; ++y)
    for (int x = middle - Reach; x <= middle + Reach; ++x)
      if (map.Role(x, y) == TModuleRole::Alignment)
        return true;
  return false;
}

TLogoChoice ChooseLogoSymbol(const TLogoRequest& request, const TDataHolds& holds) {
  TLogoChoice choice;
  const int first = request.Version != 0 ? request.Version : MinVersion;
  const int last = request.Version != 0 ? request.Version : MaxVersion;
  const int lowest = std::clamp(request.Eclevel, int(EclevelL), int(EclevelH));
  // Versions grow by four modules a side, so the fewest modules are those
  // of the first version that takes the logo at some level.
  for (int version = first; version <= last; ++version) {
    const TCodewordMap map(version);
    for (int eclevel = EclevelH; eclevel >= lowest; --eclevel) {
      if (!holds(version, eclevel))
        continue;
      choice.Fit = FitLogo(map, eclevel, request.Area);
      if (choice.Fit.Fits) {
        choice.Found = true;
        return choice;
      }
      const int largest =
          LargestLogoPercent(map, eclevel, request.Area.Aspect, request.Area.Margin);
      if (largest > choice.LargestPercent) {
        choice.LargestPercent = largest;
        choice.LargestVersion = version;
        choice.LargestEclevel = eclevel;
      }
    }
  }
  return choice;
}

} // namespace qr
