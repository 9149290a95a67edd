/*
 * Checks the matrix before masking: which modules are reserved, how the fixed patterns are drawn
 * and where codeword bits land. TMatrixStage draws the function patterns on construction, and
 * Place then fills the data plane, which is kept apart from the function and dark planes so that
 * each can be counted alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "encoder_fixture.h"
#include "matrix_positions.h"
#include "module_matrix.h"

namespace {

// The matrix stage of one version over a work value of the test's.
struct TMatrixStage {
  std::unique_ptr<qr::TSymbolWork> Work = qrtest::NewWork();
  const qr::TSymbolLayout* Layout = nullptr;

  explicit TMatrixStage(int version) {
    Layout = &qr::LayoutFor(version, Work->Layout);
    qr::PlaceFunctionPatterns(*Layout, Work->Matrix);
  }
  int Side() const { return Layout->Side; }
  void Place(const std::vector<std::uint8_t>& codewords) {
    qr::PlaceCodewords(*Layout, codewords, Work->Placement, Work->Matrix.Data);
  }
  bool IsFunction(int r, int c) const { return Work->Matrix.Function.Test(r, c); }
  bool IsDark(int r, int c) const { return Work->Matrix.Dark.Test(r, c); }
  bool IsDataBit(int r, int c) const { return Work->Matrix.Data.Test(r, c); }
  // The predicate is a member pointer, so one loop serves all three planes; passing false counts
  // the modules where it does not hold.
  int Count(bool (TMatrixStage::*test)(int, int) const, bool value) const {
    int n = 0;
    for (int r = 0; r < Side(); ++r)
      for (int c = 0; c < Side(); ++c)
        n += (this->*test)(r, c) == value;
    return n;
  }
};

// Codewords of a version, all of one value, with the eight zero bytes after them.
std::vector<std::uint8_t> Codewords(int version, std::uint8_t value) {
  // Version 1 has 26 codewords, so its vector holds 34 bytes and only the first 26 take the value.
  const int total = qr::VersionSpecs()[version].TotalCodewords;
  std::vector<std::uint8_t> codewords(std::size_t(total) + 8, 0);
  std::fill_n(codewords.begin(), total, value);
  return codewords;
}

TEST(ModuleMatrix, FreeModulesMatchCodewordsAtEveryVersion) {
  for (int v = 1; v <= 40; ++v) {
    const TMatrixStage e(v);
    const qr::TVersionSpec& s = qr::VersionSpecs()[v];
    // Version 2 has 44 codewords and 7 remainder bits, so 359 modules must stay free.
    EXPECT_EQ(e.Count(&TMatrixStage::IsFunction, false), 8 * s.TotalCodewords + s.RemainderBits)
        << "version " << v;
    // Every function module is light or dark pattern; no data bit yet; in the
    // symbol's lines, the bits past the side are 0.
    const int side = e.Side();
    // Reserved but still light at this stage; the finished symbol has it dark. In the timing row
    // below, even columns are dark and odd ones light.
    EXPECT_TRUE(e.IsFunction(side - 8, 8));
    EXPECT_FALSE(e.IsDark(side - 8, 8));
    EXPECT_TRUE(e.IsDark(6, 8));
    EXPECT_FALSE(e.IsDark(6, 9));
    for (int c = 0; c < side; ++c) {
      for (int r = side; r < qr::MaxSide; ++r) {
        ASSERT_FALSE(e.IsFunction(r, c) || e.IsDark(r, c) || e.IsDataBit(r, c)) << r << "," << c;
      }
    }
  }
}

TEST(ModuleMatrix, Version1Layout) {
  TMatrixStage e(1);
  // The two counts add up to 441, the 21 by 21 modules of the symbol.
  EXPECT_EQ(e.Count(&TMatrixStage::IsFunction, true), 233);
  EXPECT_EQ(e.Count(&TMatrixStage::IsFunction, false), 208);
  // Data bits land at the placement order's first and last positions.
  std::vector<std::uint8_t> codewords = Codewords(1, 0);
  // Bits go out highest first, so the top bit of codeword 0 takes the first position and the low
  // bit of codeword 25 the last.
  codewords[0] = 0x80;
  codewords[25] = 0x01;
  e.Place(codewords);
  EXPECT_TRUE(e.IsDataBit(20, 20));
  EXPECT_TRUE(e.IsDataBit(12, 0));
  EXPECT_EQ(e.Count(&TMatrixStage::IsDataBit, true), 2);
}

TEST(ModuleMatrix, PlacementFillsEveryCodewordBitOnce) {
  for (int v : {2, 7, 14, 40}) {
    TMatrixStage e(v);
    e.Place(Codewords(v, 0xFF));
    const qr::TVersionSpec& s = qr::VersionSpecs()[v];
    // Two bits sharing a module would lower this count, as would a bit left out. Version 2 must
    // show 352 set bits, with 7 free modules left at 0.
    EXPECT_EQ(e.Count(&TMatrixStage::IsDataBit, true), 8 * s.TotalCodewords)
        << "version " << v << ": remainder modules stay 0";
  }
}

TEST(ModuleMatrix, Version7AlignmentAndVersionAreas) {
  const TMatrixStage e(7);
  const int s = e.Side();
  // Centres combine 6, 22 and 38, less the three corners taken by finders. Going up from a centre,
  // the modules are dark, light, dark.
  for (auto [r, c] : {std::pair{6, 22}, {22, 6}, {22, 22}, {22, 38}, {38, 22}, {38, 38}}) {
    EXPECT_TRUE(e.IsDark(r, c)) << r << "," << c;
    EXPECT_FALSE(e.IsDark(r - 1, c)) << r << "," << c;
    EXPECT_TRUE(e.IsDark(r - 2, c)) << r << "," << c;
  }
  for (const qr::TModulePos& p : qr::VersionPositions)
    EXPECT_TRUE(e.IsFunction(p.Row(s), p.Column(s)));
}

// The layout is rebuilt only for another version.
TEST(ModuleMatrix, LayoutIsKeptPerVersion) {
  auto work = qrtest::NewWork();
  // A side is 4 * version + 17, giving 29 and 65. The address check comes before version 12 is
  // requested, since that call rebuilds the layout.
  const qr::TSymbolLayout& first = qr::LayoutFor(3, work->Layout);
  EXPECT_EQ(first.Version, 3);
  EXPECT_EQ(first.Side, 29);
  EXPECT_EQ(&qr::LayoutFor(3, work->Layout), &first);
  EXPECT_EQ(qr::LayoutFor(12, work->Layout).Side, 65);
}

} // namespace
