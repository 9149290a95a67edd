#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "encoder_fixture.h"
#include "encoder_probe.h"
#include "matrix_positions.h"
#include "naive_penalty.h"

namespace {

using qrtest::NaivePenalty;
using qrtest::Prepared;

// Runs the pipeline up to the mask choice.
void PlaceUnmasked(qr::TEncoderProbe& e) {
  ASSERT_EQ(e.FEmode == -1 ? e.EncodeAutoMode() : e.EncodeFixedMode(), 0);
  e.MakeErrorCorrection();
  e.InterleaveCodewords();
  e.PlaceFunctionPatterns();
  e.PlaceCodewords();
}

std::vector<int> AllScores(qr::TEncoderProbe& e) {
  std::vector<int> scores;
  for (int p = 0; p < 8; ++p) {
    e.ApplyMask(p);
    scores.push_back(e.PenaltyScore());
  }
  return scores;
}

TEST(Masking, GoldenScoresOfVersion1M) {
  auto e = Prepared("01234567", 1, 1);
  PlaceUnmasked(*e);
  EXPECT_EQ(AllScores(*e), (std::vector<int>{1153, 1220, 1160, 1138, 1174, 1243, 1153, 1133}));
  e->ChooseAndApplyMask();
  EXPECT_EQ(e->FMasktypeR, 7);
  e->PlaceFormatAndVersionInfo();
  EXPECT_EQ(e->FormatCode(), 0x4AA0);
}

TEST(Masking, GoldenScoresOfTheEmptyPiece) {
  auto e = Prepared("", 1, 0);
  PlaceUnmasked(*e);
  EXPECT_EQ(AllScores(*e), (std::vector<int>{1076, 1141, 1143, 1128, 1126, 1139, 1123, 1136}));
}

// Every version and level, every mask, on every instruction set this
// processor has (the portable code always among them): the eight scores of
// the automatic choice, and the score of the matrix as it stands, agree with
// the module-by-module rules, the choice is the lowest score's pattern, and
// the finished matrix does not depend on the instruction set.
TEST(Masking, EveryInstructionSetAgreesWithTheNaiveRules) {
  const std::vector<qr::TInstructionSet> sets = qr::AvailableInstructionSets();
  ASSERT_EQ(sets.front(), qr::TInstructionSet::Portable);
  std::mt19937 rng(11);
  for (int v = qr::MinVersion; v <= qr::MaxVersion; ++v) {
    for (int l = 0; l < 4; ++l) {
      std::string text;
      const int capacity = qr::TEncoderProbe().FVersionSpecs[v].Levels[l].MaxChars[2];
      const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(capacity));
      for (int i = 0; i < n; ++i)
        text.push_back(static_cast<char>(rng() & 0x7F));
      auto e = Prepared(text, v, l);
      while (e->EncodeAutoMode() != 0) { // mixed segments may need more room than bytes
        text.resize(text.size() * 9 / 10);
        e = Prepared(text, v, l);
      }
      PlaceUnmasked(*e);
      std::vector<int> naive;
      for (int p = 0; p < 8; ++p) {
        e->ApplyMask(p);
        naive.push_back(NaivePenalty(*e));
        for (qr::TInstructionSet set : sets) {
          e->FInstructionSet = set;
          ASSERT_EQ(e->PenaltyScore(), naive.back())
              << qr::InstructionSetName(set) << " " << v << "-" << l << " mask " << p;
        }
      }
      const int best =
          static_cast<int>(std::min_element(naive.begin(), naive.end()) - naive.begin());
      std::vector<std::string> first;
      for (qr::TInstructionSet set : sets) {
        SCOPED_TRACE(std::string(qr::InstructionSetName(set)) + " " + std::to_string(v) + "-" +
                     std::to_string(l));
        e->FInstructionSet = set;
        e->FMasktypeR = -1;
        ASSERT_TRUE(e->BuildSymbol());
        EXPECT_EQ(std::vector<int>(e->FMaskScores.begin(), e->FMaskScores.end()), naive);
        EXPECT_EQ(e->FMasktypeR, best);
        const std::vector<std::string> rows = qrtest::MatrixRows(*e);
        if (first.empty())
          first = rows;
        EXPECT_EQ(rows, first);
      }
    }
  }
}

TEST(Masking, FixedMaskSkipsTheScore) {
  auto e = Prepared("01234567", 1, 1, -1, 3);
  e->FMasktypeR = 3;
  PlaceUnmasked(*e);
  e->ChooseAndApplyMask();
  e->PlaceFormatAndVersionInfo();
  EXPECT_EQ(e->FMasktypeR, 3);
  EXPECT_EQ(e->FormatCode(), qr::FormatCodeOf(1, 3));
}

TEST(Masking, AllZeroCodewordsUnderPattern0AreACheckerboard) {
  auto e = std::make_unique<qr::TEncoderProbe>();
  e->FVersion = 3;
  e->PlaceFunctionPatterns();
  e->FCodewords.fill(0);
  e->PlaceCodewords();
  e->ApplyMask(0);
  for (int r = 0; r < e->Side(); ++r) {
    for (int c = 0; c < e->Side(); ++c) {
      if (e->IsFunction(r, c))
        continue;
      ASSERT_EQ(e->IsDark(r, c), (r + c) % 2 == 0);
    }
  }
}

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
  EXPECT_EQ(qr::VersionInfoCodes[6], -1);
  EXPECT_EQ(qr::VersionInfoCodes[7], 0x07C94);
  EXPECT_EQ(qr::VersionInfoCodes[8], 0x085BC);
  EXPECT_EQ(qr::VersionInfoCodes[40], 0x28C69);

  auto e = Prepared("VERSION 7", 7, 0);
  ASSERT_TRUE(e->BuildSymbol());
  const int s = e->Side();
  for (int i = 0; i < 18; ++i) {
    const bool bit = (0x07C94 >> i) & 1;
    EXPECT_EQ(e->IsDark(s - 11 + i % 3, i / 3), bit) << i;
    EXPECT_EQ(e->IsDark(i / 3, s - 11 + i % 3), bit) << i;
  }
  EXPECT_TRUE(e->IsDark(s - 8, 8));
}

} // namespace
