#include <gtest/gtest.h>

#include "encoder_fixture.h"
#include "encoder_probe.h"
#include "matrix_positions.h"

namespace {

int CountModules(const qr::TEncoderProbe& e, bool function) {
  int n = 0;
  for (int r = 0; r < e.Side(); ++r)
    for (int c = 0; c < e.Side(); ++c)
      n += e.IsFunction(r, c) == function;
  return n;
}

TEST(ModuleMatrix, FreeModulesMatchCodewordsAtEveryVersion) {
  auto e = std::make_unique<qr::TEncoderProbe>();
  for (int v = 1; v <= 40; ++v) {
    e->FVersion = v;
    e->PlaceFunctionPatterns();
    const qr::TVersionSpec& s = e->FVersionSpecs[v];
    EXPECT_EQ(CountModules(*e, false), 8 * s.TotalCodewords + s.RemainderBits) << "version " << v;
    // Every function module is light or dark pattern; no data bit yet; in the
    // symbol's lines, the bits past the side are 0.
    const int side = e->Side();
    EXPECT_TRUE(e->IsFunction(side - 8, 8));
    EXPECT_FALSE(e->IsDark(side - 8, 8));
    EXPECT_TRUE(e->IsDark(6, 8));
    EXPECT_FALSE(e->IsDark(6, 9));
    for (int c = 0; c < side; ++c) {
      for (int r = side; r < qr::MaxSide; ++r) {
        ASSERT_FALSE(e->IsFunction(r, c) || e->IsDark(r, c) || e->IsDataBit(r, c)) << r << "," << c;
      }
    }
  }
}

TEST(ModuleMatrix, Version1Layout) {
  auto e = std::make_unique<qr::TEncoderProbe>();
  e->PlaceFunctionPatterns();
  EXPECT_EQ(CountModules(*e, true), 233);
  EXPECT_EQ(CountModules(*e, false), 208);
  // Data bits land at the placement order's first and last positions.
  e->FCodewords.fill(0);
  e->FCodewords[0] = 0x80;
  e->FCodewords[25] = 0x01;
  e->PlaceCodewords();
  EXPECT_TRUE(e->IsDataBit(20, 20));
  EXPECT_TRUE(e->IsDataBit(12, 0));
  int set = 0;
  for (int r = 0; r < 21; ++r)
    for (int c = 0; c < 21; ++c)
      set += e->IsDataBit(r, c);
  EXPECT_EQ(set, 2);
}

TEST(ModuleMatrix, PlacementFillsEveryCodewordBitOnce) {
  auto e = std::make_unique<qr::TEncoderProbe>();
  for (int v : {2, 7, 14, 40}) {
    e->FVersion = v;
    e->PlaceFunctionPatterns();
    e->FCodewords.fill(0xFF);
    e->PlaceCodewords();
    const qr::TVersionSpec& s = e->FVersionSpecs[v];
    int data = 0;
    for (int r = 0; r < e->Side(); ++r)
      for (int c = 0; c < e->Side(); ++c)
        data += e->IsDataBit(r, c);
    EXPECT_EQ(data, 8 * s.TotalCodewords) << "version " << v << ": remainder modules stay 0";
  }
}

TEST(ModuleMatrix, Version7AlignmentAndVersionAreas) {
  auto e = std::make_unique<qr::TEncoderProbe>();
  e->FVersion = 7;
  e->PlaceFunctionPatterns();
  const int s = e->Side();
  for (auto [r, c] : {std::pair{6, 22}, {22, 6}, {22, 22}, {22, 38}, {38, 22}, {38, 38}}) {
    EXPECT_TRUE(e->IsDark(r, c)) << r << "," << c;
    EXPECT_FALSE(e->IsDark(r - 1, c)) << r << "," << c;
    EXPECT_TRUE(e->IsDark(r - 2, c)) << r << "," << c;
  }
  for (const qr::TModulePos& p : qr::VersionPositions)
    EXPECT_TRUE(e->IsFunction(p.Row(s), p.Column(s)));
}

} // namespace
