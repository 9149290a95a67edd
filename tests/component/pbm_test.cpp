/*
 * Checks the text image that PBM returns as a list of lines: three header lines, then for each
 * piece two empty lines and its pixel rows, quiet zone included. The tests set properties on the
 * fixture's component, read the list and compare it with the encoder's modules or with line counts
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "component_fixture.h"

namespace {

using qrtest::TComponentFixture;

std::string Repeat(const std::string& token, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += token;
  return s;
}

TEST(PBM, Version1Text) {
  TComponentFixture f;
  f.Q->SetCode("01234567");
  const qr::TStringList& pbm = f.Q->PBM();
  ASSERT_EQ(pbm.size(), 34u);
  EXPECT_EQ(pbm[0], "P1");
  EXPECT_EQ(pbm[1], "Single Mode (Count = 1)");
  EXPECT_EQ(pbm[2], "29 29");
  EXPECT_EQ(pbm[3], "");
  EXPECT_EQ(pbm[4], "");
  for (int i = 5; i < 9; ++i)
    EXPECT_EQ(pbm[i], Repeat(" 0", 29));
  // A cell takes two characters, so 22 characters are 4 quiet cells and the 7 dark ones of the
  // finder pattern.
  EXPECT_EQ(pbm[9].substr(0, 22), " 0 0 0 0 1 1 1 1 1 1 1");
  EXPECT_EQ(pbm[15].substr(0, 22), " 0 0 0 0 1 1 1 1 1 1 1");
  for (size_t i = 9; i < 30; ++i) {
    const int r = static_cast<int>(i) - 9;
    std::string expected = Repeat(" 0", 4);
    for (int c = 0; c < 21; ++c)
      expected += f.Q->Encoder().IsDark(r, c) ? " 1" : " 0";
    EXPECT_EQ(pbm[i], expected + Repeat(" 0", 4));
  }
  for (int i = 30; i < 34; ++i)
    EXPECT_EQ(pbm[i], Repeat(" 0", 29));
  EXPECT_EQ(&f.Q->PBM(), &pbm) << "the same list every read";
}

TEST(PBM, PxmagDoublesEveryModule) {
  TComponentFixture f;
  f.Q->SetPxmag(2);
  f.Q->SetCode("A");
  const qr::TStringList pbm = f.Q->PBM();
  EXPECT_EQ(pbm[2], "58 58");
  ASSERT_EQ(pbm.size(), 3u + 2 + 58);
  EXPECT_EQ(pbm[5 + 8], pbm[5 + 9]) << "module rows are doubled";
  // At twice the size the quiet zone is 8 cells, and the first dark module becomes two.
  EXPECT_EQ(pbm[5 + 8].substr(0, 2 * 8 + 4), Repeat(" 0", 8) + " 1 1");
}

TEST(PBM, ConnectSeriesAndSettingsThatDoNotMatter) {
  TComponentFixture f;
  f.Q->SetCode("AAABBBCCC");
  f.Q->SetCount(3);
  // Copied on purpose: PBM hands back one list, and a reference would later be compared with
  // itself.
  const qr::TStringList plain = f.Q->PBM();
  EXPECT_EQ(plain[1], "Connect Mode (Count = 3)");
  EXPECT_EQ(plain.size(), 3u + 3 * (2 + 29));
  EXPECT_EQ(f.Q->PieceNo(), 4);
  f.Q->SetReverse(true);
  f.Q->SetAngle(90);
  f.Q->SetSymbolColor(0x0000FF);
  EXPECT_EQ(f.Q->PBM(), plain);
}

TEST(PBM, DataThatDoesNotFitLeavesTheHeader) {
  TComponentFixture f;
  // One digit more than the 41 that version 1-L holds.
  f.Q->SetCode(std::string(42, '1'));
  EXPECT_EQ(f.Q->PBM(), (qr::TStringList{"P1", "Single Mode (Count = 1)", "29 29"}));
  f.Q->SetMode(qr::qrPlus);
  EXPECT_EQ(f.Q->PBM()[1], "Plus Mode (Count = 2)");
}

TEST(PBM, StaleDivisionOfLongerDataIsNotRead) {
  TComponentFixture f;
  f.Q->SetCode(std::string(100, 'x'));
  f.Q->SetSymbolEnabled(false);
  f.Q->SetCode("ab"); // converted, but not divided again
  EXPECT_EQ(f.Q->PBM(), (qr::TStringList{"P1", "Single Mode (Count = 1)", "29 29"}));
  f.Q->SetSymbolEnabled(true);
  EXPECT_EQ(f.Q->PBM().size(), 3u + 2 + 29);
}

} // namespace
