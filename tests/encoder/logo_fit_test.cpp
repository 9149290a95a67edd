// The block rule for logos: which modules a logo clears, how many codewords
// of each block they carry, and the order in which a symbol is enlarged.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "logo_fit.h"
#include "qr_symbol.h"

namespace {

std::string Name(int version, int level) {
  return std::to_string(version) + "-" + "LMQH"[level];
}

// The codewords under the cleared box counted block by block the long way:
// every module, then the block of each distinct codeword.
int MostLostInABlock(int version, int level, const qr::TLogoArea& area) {
  const qr::TCodewordMap map(version);
  const qr::TVersionSpec& table = qr::VersionSpecs()[std::size_t(version)];
  const qr::TModuleBox box = qr::ClearedModulesOf(map.Side(), area);
  std::set<int> codewords;
  for (int y = 0; y < map.Side(); ++y)
    for (int x = 0; x < map.Side(); ++x)
      if (box.Contains(x, y) && map.Codeword(x, y) >= 0)
        codewords.insert(map.Codeword(x, y));
  std::vector<int> lost(std::size_t(qr::BlockCount(table, level)), 0);
  for (int n : codewords)
    ++lost[std::size_t(qr::CodewordSource(table, level, n).Block)];
  return *std::max_element(lost.begin(), lost.end());
}

TEST(LogoFit, ClearedModulesAreCentredAndGrowByTheMargin) {
  struct TCase {
    int Side;
    double Share, Aspect;
    int Margin;
    qr::TModuleBox Expected;
  };
  const TCase cases[] = {
      {21, 0, 1, 2, {0, 0, 0, 0}},          // no logo clears nothing, margin or not
      {21, 3.0 / 21, 1, 0, {9, 9, 12, 12}}, // three modules exactly on the grid
      {21, 3.0 / 21, 1, 1, {8, 8, 13, 13}},
      {25, 0.2, 1, 0, {10, 10, 15, 15}},   // 5 modules from 10 to 15
      {25, 0.21, 1, 0, {9, 9, 16, 16}},    // a hair wider touches the next modules
      {25, 0.2, 0.5, 0, {10, 11, 15, 14}}, // a wide logo clears fewer rows
      {21, 1.0, 1, 3, {0, 0, 21, 21}},     // never beyond the symbol
  };
  for (const TCase& c : cases) {
    const qr::TModuleBox box = qr::ClearedModulesOf(c.Side, {c.Share, c.Aspect, c.Margin});
    EXPECT_EQ(box.Left, c.Expected.Left) << c.Share;
    EXPECT_EQ(box.Top, c.Expected.Top) << c.Share;
    EXPECT_EQ(box.Right, c.Expected.Right) << c.Share;
    EXPECT_EQ(box.Bottom, c.Expected.Bottom) << c.Share;
  }
}

// Every version and level, sizes 5..40 %: the rule accepts exactly when the
// block that loses most keeps half of what it corrects and no finder,
// timing, alignment or format module is cleared, and a wider logo never fits where a
// narrower one did not.
TEST(LogoFit, AcceptsExactlyWhatLeavesEveryBlockHalfItsCorrection) {
  for (int v = qr::MinVersion; v <= qr::MaxVersion; ++v) {
    const qr::TCodewordMap map(v);
    for (int level = qr::EclevelL; level <= qr::EclevelH; ++level) {
      bool fitBefore = true;
      for (int percent = 5; percent <= 40; percent += 5) {
        SCOPED_TRACE(Name(v, level) + " at " + std::to_string(percent) + " %");
        const qr::TLogoArea area{percent / 100.0, 1, 1};
        const qr::TLogoFit fit = qr::FitLogo(map, level, area);
        EXPECT_EQ(fit.WorstErased, MostLostInABlock(v, level, area));
        const bool halfKept = 2 * fit.WorstErased <= fit.WorstCorrectable;
        EXPECT_EQ(fit.Fits, halfKept && !fit.CoversPatterns);
        EXPECT_FALSE(fit.Fits && !fitBefore) << "fits where a narrower logo did not";
        fitBefore = fit.Fits;
      }
      const int largest = qr::LargestLogoPercent(map, level, 1, 1);
      if (largest > 0) {
        EXPECT_TRUE(qr::FitLogo(map, level, {largest / 100.0, 1, 1}).Fits) << Name(v, level);
      }
      EXPECT_FALSE(qr::FitLogo(map, level, {(largest + 1) / 100.0, 1, 1}).Fits) << Name(v, level);
    }
  }
}

// The level's nominal share of the modules allows this logo: 30 % of the
// width of 5-M clears 12 % of the modules, under M's 15 %. But its codewords
// do not fall evenly on the blocks, and one block gets more wrong codewords
// than it corrects at all.
TEST(LogoFit, RefusesWhatTheNominalShareWouldAllow) {
  const qr::TLogoArea area{0.30, 1, 0};
  const qr::TLogoFit fit = qr::FitLogo(qr::TCodewordMap(5), qr::EclevelM, area);
  EXPECT_LT(fit.ModuleShare, 0.15);
  EXPECT_FALSE(fit.CoversPatterns);
  EXPECT_GT(fit.WorstErased, fit.WorstCorrectable);
  EXPECT_FALSE(fit.Fits);
}

// The search takes the first version, from the smallest, at which some
// level from the one asked holds the data and takes the logo, and the
// highest such level; versions with an alignment pattern in the middle are
// not passed over. Checked against every version and level.
TEST(LogoFit, ChoosesTheSmallestSymbolThenTheHighestLevel) {
  // The data's smallest version at each level L, M, Q, H.
  const auto holdsFrom = [](std::array<int, 4> smallest) {
    return [smallest](int version, int level) { return version >= smallest[std::size_t(level)]; };
  };
  struct TCase {
    qr::TLogoRequest Request;
    std::array<int, 4> Smallest;
  };
  const TCase cases[] = {
      {{0, qr::EclevelL, {0.10, 1, 1}}, {1, 1, 2, 2}},
      {{0, qr::EclevelL, {0.12, 1, 1}}, {6, 6, 8, 10}},
      {{0, qr::EclevelM, {0.20, 1, 1}}, {6, 7, 8, 10}},
      {{0, qr::EclevelL, {0.25, 0.5, 2}}, {3, 4, 5, 6}},
      {{0, qr::EclevelH, {0.20, 1, 1}}, {7, 7, 7, 7}},
      {{9, qr::EclevelL, {0.15, 1, 1}}, {5, 6, 7, 8}},
      {{0, qr::EclevelL, {0.45, 1, 1}}, {1, 1, 1, 1}},
      {{3, qr::EclevelL, {0.40, 1, 1}}, {1, 1, 1, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.Request.Area.WidthShare * 100)) + " % from " +
                 Name(c.Request.Version, c.Request.Eclevel));
    const auto holds = holdsFrom(c.Smallest);
    int version = 0, level = -1, largest = 0;
    for (int v = c.Request.Version ? c.Request.Version : 1;
         v <= (c.Request.Version ? c.Request.Version : 40) && version == 0; ++v) {
      for (int l = c.Request.Eclevel; l <= qr::EclevelH; ++l) {
        if (!holds(v, l))
          continue;
        const qr::TCodewordMap map(v);
        if (qr::FitLogo(map, l, c.Request.Area).Fits) {
          version = v;
          level = l;
        }
        largest = std::max(
            largest, qr::LargestLogoPercent(map, l, c.Request.Area.Aspect, c.Request.Area.Margin));
      }
    }
    const qr::TLogoChoice choice = qr::ChooseLogoSymbol(c.Request, holds);
    ASSERT_EQ(choice.Found, version != 0);
    if (choice.Found) {
      EXPECT_EQ(choice.Fit.Version, version);
      EXPECT_EQ(choice.Fit.Eclevel, level);
      EXPECT_TRUE(choice.Fit.Fits);
      continue;
    }
    // The size named is the largest any symbol tried takes, at the symbol named.
    EXPECT_EQ(choice.LargestPercent, largest);
    if (largest > 0) {
      const qr::TCodewordMap named(choice.LargestVersion);
      const double aspect = c.Request.Area.Aspect;
      const int margin = c.Request.Area.Margin;
      EXPECT_TRUE(
          qr::FitLogo(named, choice.LargestEclevel, {largest / 100.0, aspect, margin}).Fits);
    }
  }
}

} // namespace

// An alignment pattern the logo meets is kept whole, drawn over the logo in
// its ring: it no longer refuses the logo, its own modules are not counted
// as cleared, and finder and timing modules still refuse it.
TEST(LogoFit, KeepsTheAlignmentPatternsALogoMeets) {
  const qr::TLogoArea fifth{0.20, 1, 1};
  const qr::TCodewordMap v7(7); // 45 modules, the middle pattern at (22, 22)
  const qr::TModuleBox cleared = qr::ClearedModulesOf(v7.Side(), fifth);
  const std::vector<qr::TModuleBox> kept = qr::KeptAlignmentOf(v7, cleared);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Left, 19);
  EXPECT_EQ(kept[0].Top, 19);
  EXPECT_EQ(kept[0].Right, 26);
  EXPECT_EQ(kept[0].Bottom, 26);
  const qr::TLogoFit fit = qr::FitLogo(v7, qr::EclevelH, fifth);
  EXPECT_FALSE(fit.CoversPatterns);
  EXPECT_TRUE(fit.Fits);
  EXPECT_EQ(fit.ClearedModules, cleared.Count() - 25);

  EXPECT_TRUE(qr::KeptAlignmentOf(qr::TCodewordMap(1), cleared).empty()) << "no alignment";
  // Version 2's one pattern lies off the middle: a small logo misses it.
  const qr::TCodewordMap v2(2);
  EXPECT_TRUE(qr::KeptAlignmentOf(v2, qr::ClearedModulesOf(v2.Side(), {0.10, 1, 0})).empty());

  const qr::TLogoFit wide = qr::FitLogo(qr::TCodewordMap(1), qr::EclevelH, {0.60, 1, 1});
  EXPECT_TRUE(wide.CoversPatterns);
  EXPECT_FALSE(wide.Fits);
}

TEST(LogoFit, MiddleAlignmentPatternsAreThoseOfAnOddCountASide) {
  for (int version = 1; version <= 40; ++version) {
    const int perSide = version < 2 ? 0 : version / 7 + 2;
    EXPECT_EQ(qr::HasMiddleAlignment(version), perSide % 2 == 1) << version;
  }
}
