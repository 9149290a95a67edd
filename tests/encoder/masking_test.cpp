/*
 * Builds symbols up to the unmasked matrix, then checks mask penalties, the mask chosen and the
 * format and version codes against fixed numbers and a module-by-module count. TMaskStage runs the
 * encoder's stages one at a time over a single work value, so PlaceUnmasked must succeed before a
 * mask is applied, and a mask must be applied before a score means anything. Other tests run
 * BuildSymbol over the same work value and compare its scores, mask and rows with those of the
 * single stages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "encoder_fixture.h"
#include "instruction_set.h"
#include "masking.h"
#include "matrix_positions.h"
#include "naive_penalty.h"

namespace {

using qrtest::NaivePenalty;
using qrtest::Prepared;

// The stages up to the mask choice, over a work value of the test's.
class TMaskStage {
public:
  TMaskStage(std::string text, int version, int eclevel, int emode = -1)
      : FText(std::move(text)), Request(qrtest::RequestFor(FText, version, eclevel, emode)) {}

  // The data encoded, corrected, interleaved and placed; false when it does not fit.
  bool PlaceUnmasked() {
    if (!qr::EncodeData(Request, *Work).Fits)
      return false;
    // Each stage reads what the one before it wrote: correction needs the data codewords,
    // interleaving needs both kinds, and placement needs the interleaved result and the layout.
    const int version = Request.Data.Version;
    const qr::TLevelSpec& level = qr::VersionSpecs()[version].Levels[Request.Data.Eclevel];
    qr::AddErrorCorrection(level, Work->DataCodewords, Request.InstructionSet, Work->EccCodewords);
    qr::InterleaveBlocks(level, Work->DataCodewords, Work->EccCodewords, Work->Codewords);
    Layout = &qr::LayoutFor(version, Work->Layout);
    qr::PlaceFunctionPatterns(*Layout, Work->Matrix);
    qr::PlaceCodewords(*Layout, Work->Codewords, Work->Placement, Work->Matrix.Data);
    return true;
  }
  void ApplyMask(int pattern) { qr::ApplyMask(pattern, Side(), Work->Matrix); }
  int PenaltyScore(qr::TInstructionSet set = qr::TInstructionSet::Portable) const {
    return qr::PenaltyScore(Work->Matrix.Dark, Side(), set);
  }
  // Masks follow one another with no new placement between them, so each must replace the last and
  // not add to it. Pattern 7 is left applied afterwards.
  std::vector<int> AllScores() {
    std::vector<int> scores;
    for (int p = 0; p < 8; ++p) {
      ApplyMask(p);
      scores.push_back(PenaltyScore());
    }
    return scores;
  }
  int Side() const { return qr::VersionSpecs()[Request.Data.Version].Side; }
  bool IsDark(int r, int c) const { return Work->Matrix.Dark.Test(r, c); }
  bool IsFunction(int r, int c) const { return Work->Matrix.Function.Test(r, c); }

private:
  // Declared ahead of Request because members are initialised in declaration order and Request is
  // built from this string.
  std::string FText;

public:
  qr::TSymbolRequest Request;
  std::unique_ptr<qr::TSymbolWork> Work = qrtest::NewWork();
  const qr::TSymbolLayout* Layout = nullptr;
};

// The lowest of the eight scores is 1133 at index 7, so the choice must be pattern 7; pattern 3 is
// next with 1138.
TEST(Masking, GoldenScoresOfVersion1M) {
  TMaskStage e("01234567", 1, 1);
  ASSERT_TRUE(e.PlaceUnmasked());
  EXPECT_EQ(e.AllScores(), (std::vector<int>{1153, 1220, 1160, 1138, 1174, 1243, 1153, 1133}));
  ASSERT_TRUE(e.PlaceUnmasked()); // the data modules again, unmasked
  std::array<std::int32_t, 8> scores{};
  const int mask = qr::ChooseMask(*e.Layout, e.Work->Matrix, qr::TInstructionSet::Portable, scores);
  EXPECT_EQ(mask, 7);
  e.ApplyMask(mask);
  EXPECT_EQ(qr::PlaceFormatAndVersionInfo(1, 1, mask, e.Work->Matrix.Dark), 0x4AA0);
}

TEST(Masking, GoldenScoresOfTheEmptyPiece) {
  TMaskStage e("", 1, 0);
  ASSERT_TRUE(e.PlaceUnmasked());
  EXPECT_EQ(e.AllScores(), (std::vector<int>{1076, 1141, 1143, 1128, 1126, 1139, 1123, 1136}));
}

// Every version and level, every mask, on every instruction set this
// processor has (the portable code always among them): the eight scores of
// the automatic choice, and the score of the matrix as it stands, agree with
// the module-by-module rules, the choice is the lowest score's pattern, and
// the finished matrix does not depend on the instruction set.
TEST(Masking, EveryInstructionSetAgreesWithTheNaiveRules) {
  const std::vector<qr::TInstructionSet> sets = qr::AvailableInstructionSets();
  ASSERT_EQ(sets.front(), qr::TInstructionSet::Portable);
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  for (int v = qr::MinVersion; v <= qr::MaxVersion; ++v) {
    for (int l = 0; l < 4; ++l) {
      std::string text;
      const int capacity = qr::VersionSpecs()[v].Levels[l].MaxChars[2];
      // The remainder is 0 to capacity - 1, so lengths run from 1 to capacity: 17 gives 1 to 17.
      const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(capacity));
      for (int i = 0; i < n; ++i)
        text.push_back(static_cast<char>(rng() & 0x7F));
      auto e = std::make_unique<TMaskStage>(text, v, l);
      while (!e->PlaceUnmasked()) { // mixed segments may need more room than bytes
        // Integer division makes a text that is not empty strictly shorter, 17 to 15 to 13, so the
        // loop cannot stall. The stage is made anew because its request is built from the text in
        // the constructor.
        text.resize(text.size() * 9 / 10);
        e = std::make_unique<TMaskStage>(text, v, l);
      }
      std::vector<int> naive;
      for (int p = 0; p < 8; ++p) {
        e->ApplyMask(p);
        naive.push_back(NaivePenalty(*e));
        for (qr::TInstructionSet set : sets) {
          ASSERT_EQ(e->PenaltyScore(set), naive.back())
              << qr::InstructionSetName(set) << " " << v << "-" << l << " mask " << p;
        }
      }
      // min_element returns the first of equal values, so on a tie the lower pattern number must
      // win: if 2 and 5 share the lowest score, best is 2.
      const int best =
          static_cast<int>(std::min_element(naive.begin(), naive.end()) - naive.begin());
      std::vector<std::string> first;
      for (qr::TInstructionSet set : sets) {
        SCOPED_TRACE(std::string(qr::InstructionSetName(set)) + " " + std::to_string(v) + "-" +
                     std::to_string(l));
        // BuildSymbol repeats all the stages on a work value still filled by the previous pass, so
        // leftovers there must not change the result either.
        e->Request.InstructionSet = set;
        const qr::TBuiltSymbol built = qr::BuildSymbol(e->Request, *e->Work);
        ASSERT_TRUE(built.Built);
        EXPECT_EQ(std::vector<int>(e->Work->MaskScores.begin(), e->Work->MaskScores.end()), naive);
        EXPECT_EQ(built.Mask, best);
        const std::vector<std::string> rows = qrtest::MatrixRows(e->Work->Matrix.Dark, e->Side());
        if (first.empty())
          first = rows;
        EXPECT_EQ(rows, first);
      }
    }
  }
}

TEST(Masking, FixedMaskSkipsTheScore) {
  TMaskStage e("01234567", 1, 1);
  e.Request.Masktype = 3;
  // A penalty is a sum of nonnegative points, so -1 can only survive if no score was written.
  e.Work->MaskScores.fill(-1);
  const qr::TBuiltSymbol built = qr::BuildSymbol(e.Request, *e.Work);
  ASSERT_TRUE(built.Built);
  EXPECT_EQ(built.Mask, 3);
  EXPECT_EQ(built.FormatCode, qr::FormatCodeOf(1, 3));
  EXPECT_EQ(e.Work->MaskScores[0], -1) << "no mask was scored";
  // The component's encoder names the fixed mask from the start.
  auto encoder = Prepared("01234567", 1, 1, -1, 3);
  EXPECT_EQ(encoder->MasktypeR(), 3);
  ASSERT_TRUE(encoder->BuildSymbol());
  EXPECT_EQ(encoder->MasktypeR(), 3);
}

// Skips encoding and places zero codewords by hand, so a module's colour is the mask alone: row
// 10, column 12 has an even sum and is dark, column 13 is light. Remainder modules are in the loop
// too and must be masked likewise.
TEST(Masking, AllZeroCodewordsUnderPattern0AreACheckerboard) {
  TMaskStage e("", 3, 0);
  e.Layout = &qr::LayoutFor(3, e.Work->Layout);
  qr::PlaceFunctionPatterns(*e.Layout, e.Work->Matrix);
  e.Work->Codewords.fill(0);
  qr::PlaceCodewords(*e.Layout, e.Work->Codewords, e.Work->Placement, e.Work->Matrix.Data);
  e.ApplyMask(0);
  for (int r = 0; r < e.Side(); ++r) {
    for (int c = 0; c < e.Side(); ++c) {
      if (e.IsFunction(r, c))
        continue;
      ASSERT_EQ(e.IsDark(r, c), (r + c) % 2 == 0);
    }
  }
}

// The loops pack level and mask into one number from 0 to 31: 13 is level 1, mask 5. XOR leaves
// the differing bits to count; 0x77C4 and 0x5412 differ in 8. A distance of 7 lets a reader
// correct 3 wrong bits.
TEST(FormatInformation, KnownCodes) {
  EXPECT_EQ(qr::FormatCodeOf(0, 0), 0x77C4);
  EXPECT_EQ(qr::FormatCodeOf(1, 0), 0x5412);
  EXPECT_EQ(qr::FormatCodeOf(1, 7), 0x4AA0);
  EXPECT_EQ(qr::FormatCodeOf(3, 7), 0x083B);
  // Any two format codes differ in at least 7 bits.
  for (int a = 0; a < 32; ++a)
    for (int b = a + 1; b < 32; ++b)
      EXPECT_GE(
          __builtin_popcount(qr::FormatCodeOf(a >> 3, a & 7) ^ qr::FormatCodeOf(b >> 3, b & 7)), 7);
}

TEST(VersionInformation, CodesAndPlacement) {
  // The table is indexed by version, and -1 marks versions below 7, which carry no version
  // information.
  EXPECT_EQ(qr::VersionInfoCodes[6], -1);
  EXPECT_EQ(qr::VersionInfoCodes[7], 0x07C94);
  EXPECT_EQ(qr::VersionInfoCodes[8], 0x085BC);
  EXPECT_EQ(qr::VersionInfoCodes[40], 0x28C69);

  auto e = Prepared("VERSION 7", 7, 0);
  ASSERT_TRUE(e->BuildSymbol());
  const int s = e->Side();
  // The 18 bits lie in six groups of three, once at the lower left and once mirrored at the upper
  // right. With side 45, bit 7 is at row 35, column 2 and at row 2, column 35.
  for (int i = 0; i < 18; ++i) {
    const bool bit = (0x07C94 >> i) & 1;
    EXPECT_EQ(e->IsDark(s - 11 + i % 3, i / 3), bit) << i;
    EXPECT_EQ(e->IsDark(i / 3, s - 11 + i % 3), bit) << i;
  }
  // This module belongs to no code and is dark in every finished symbol.
  EXPECT_TRUE(e->IsDark(s - 8, 8));
}

} // namespace
