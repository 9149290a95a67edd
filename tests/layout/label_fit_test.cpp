#include <gtest/gtest.h>

#include "caption_wrap.h"
#include "label_fit.h"
#include "lengths.h"

namespace {

using qrlayout::TCaptionSide;

// Every character 0.5 mm wide at one point: at 4 pt, 2 mm.
double Advance(char32_t) {
  return 0.5;
}

std::vector<std::u32string> Wrap(std::u32string_view text, double width, double size = 4) {
  return qrlayout::WrapCaption(text, width, size, Advance);
}

TEST(CaptionWrap, BreaksAtSpacesBetweenAnyCharactersWithoutAndAtLineFeeds) {
  EXPECT_EQ(Wrap(U"aaa bbb ccc", 16), (std::vector<std::u32string>{U"aaa bbb", U"ccc"}));
  EXPECT_EQ(Wrap(U"aaa bbb ccc", 13), (std::vector<std::u32string>{U"aaa", U"bbb", U"ccc"}));
  // Japanese has no spaces: a line ends where it is full.
  EXPECT_EQ(Wrap(U"東京都千代田区", 8), (std::vector<std::u32string>{U"東京都千", U"代田区"}));
  EXPECT_EQ(Wrap(U"abcdefghij", 6), (std::vector<std::u32string>{U"abc", U"def", U"ghi", U"j"}));
  EXPECT_EQ(Wrap(U"one\r\ntwo", 100), (std::vector<std::u32string>{U"one", U"two"}));
  // A character wider than the line stays a line of its own.
  EXPECT_EQ(Wrap(U"ab", 1), (std::vector<std::u32string>{U"a", U"b"}));
  EXPECT_TRUE(Wrap(U"   ", 10).empty());
}

qrlayout::TLabelRequest Request(std::u32string below, double moduleMm = 0,
                                TCaptionSide side = TCaptionSide::Below) {
  qrlayout::TLabelRequest r;
  r.Modules = 29; // version 1 with its quiet zone
  r.ModuleMm = moduleMm;
  r.Side = side;
  r.Below = std::move(below);
  r.SizePt = 8;
  return r;
}

const qrlayout::TRectMm Label{10, 20, 60, 40};

bool Inside(const qrlayout::TRectMm& inner, const qrlayout::TRectMm& r) {
  return r.X >= inner.X - 1e-9 && r.Y >= inner.Y - 1e-9 && r.Right() <= inner.Right() + 1e-9 &&
         r.Bottom() <= inner.Bottom() + 1e-9;
}

TEST(LabelFit, TheSymbolIsTheLargestThatFitsBesideItsCaption) {
  const qrlayout::TLabelFit alone = qrlayout::FitLabel(Label, Request(U""), Advance);
  EXPECT_TRUE(alone.Problem.empty());
  EXPECT_DOUBLE_EQ(alone.ModuleMm, 40.0 / 29);
  EXPECT_EQ(alone.Symbol, (qrlayout::TRectMm{20, 20, 40, 40}));

  const qrlayout::TLabelFit below = qrlayout::FitLabel(Label, Request(U"PART 1"), Advance);
  const double line = 1.2 * 8 * qrlayout::MmPerPoint;
  EXPECT_DOUBLE_EQ(below.Symbol.Width, 40 - line);
  EXPECT_DOUBLE_EQ(below.CaptionPt, 8);
  ASSERT_EQ(below.Lines.size(), 1u);
  EXPECT_DOUBLE_EQ(below.Lines[0].X, 10 + (60 - 6 * 4) / 2.0); // centred: 6 characters of 4 mm
  EXPECT_GT(below.Lines[0].Baseline, below.Symbol.Bottom());
  EXPECT_LE(below.Lines[0].Baseline, Label.Bottom());
  EXPECT_TRUE(Inside(Label, below.Symbol));

  const qrlayout::TLabelFit beside =
      qrlayout::FitLabel(Label, Request(U"PART 1", 0, TCaptionSide::Beside), Advance);
  // The caption takes the width it needs (6 characters of 4 mm), the symbol the rest.
  EXPECT_DOUBLE_EQ(beside.Symbol.Width, 60 - 24);
  EXPECT_DOUBLE_EQ(beside.Lines[0].X, beside.Symbol.Right());
  EXPECT_TRUE(Inside(Label, beside.Symbol));
}

TEST(LabelFit, ALongCaptionWrapsThenShrinksAndOneThatCannotFitIsSaid) {
  // 40 characters at 8 pt are 160 mm: four lines of 15 fit in half of 40 mm.
  const std::u32string words = U"abcd efgh ijkl mnop qrst uvwx yzab cdef";
  const qrlayout::TLabelFit wrapped = qrlayout::FitLabel(Label, Request(words), Advance);
  EXPECT_TRUE(wrapped.Problem.empty());
  EXPECT_DOUBLE_EQ(wrapped.CaptionPt, 8);
  EXPECT_EQ(wrapped.Lines.size(), 3u);

  std::u32string longer;
  for (int i = 0; i < 4; ++i)
    longer += words + U" ";
  const qrlayout::TLabelFit shrunk = qrlayout::FitLabel(Label, Request(longer), Advance);
  EXPECT_TRUE(shrunk.Problem.empty());
  EXPECT_LT(shrunk.CaptionPt, 8);
  EXPECT_GE(shrunk.CaptionPt, qrlayout::MinCaptionPt);
  const double height = double(shrunk.Lines.size()) * 1.2 * shrunk.CaptionPt * qrlayout::MmPerPoint;
  EXPECT_LE(height, Label.Height / 2 + 1e-9);

  std::u32string huge;
  for (int i = 0; i < 10; ++i)
    huge += longer;
  const qrlayout::TLabelFit none = qrlayout::FitLabel(Label, Request(huge), Advance);
  EXPECT_NE(none.Problem.find("the caption does not fit"), std::string::npos);
  EXPECT_TRUE(none.SymbolPlaced());
  EXPECT_TRUE(none.Lines.empty());
}

TEST(LabelFit, AFixedModuleIsKeptOrTheLabelIsRefused) {
  const qrlayout::TLabelFit fixed = qrlayout::FitLabel(Label, Request(U"A", 1.0), Advance);
  EXPECT_DOUBLE_EQ(fixed.ModuleMm, 1.0);
  EXPECT_DOUBLE_EQ(fixed.Symbol.Width, 29);
  const qrlayout::TLabelFit tooLarge = qrlayout::FitLabel(Label, Request(U"", 1.5), Advance);
  EXPECT_FALSE(tooLarge.SymbolPlaced());
  EXPECT_NE(tooLarge.Problem.find("43.50 mm wide, more than the label's 60.00 mm x 40.00 mm"),
            std::string::npos)
      << tooLarge.Problem;
}

// The largest symbol that fits a microscopic label would have modules no
// printer makes: the label gets none, and says why.
TEST(LabelFit, ALabelTooSmallForTheSmallestModuleGetsNoSymbol) {
  const qrlayout::TLabelFit tiny = qrlayout::FitLabel({0, 0, 0.2, 0.2}, Request(U"", 0), Advance);
  EXPECT_FALSE(tiny.SymbolPlaced());
  EXPECT_NE(tiny.Problem.find("under the 0.01 mm"), std::string::npos) << tiny.Problem;
  // 29 modules of 0.01 mm fit a label of 0.29 mm.
  EXPECT_TRUE(qrlayout::FitLabel({0, 0, 0.3, 0.3}, Request(U"", 0), Advance).SymbolPlaced());
}

} // namespace

namespace {

// Under the module floor the caption gives way: first smaller below, then
// beside at the largest size that fits there; a symbol that cannot reach
// the floor even alone is not placed, with the module it would get.
TEST(LabelFit, TheCaptionGivesWayBeforeTheModulesGoUnderTheFloor) {
  const qrlayout::TRectMm label{0, 0, 60, 12};
  qrlayout::TLabelRequest r = Request(U"abcdefghij");
  r.MinModuleMm = 0.35;
  const qrlayout::TLabelFit smaller = qrlayout::FitLabel(label, r, Advance);
  EXPECT_TRUE(smaller.Problem.empty()) << smaller.Problem;
  EXPECT_GE(smaller.ModuleMm, 0.35);
  EXPECT_DOUBLE_EQ(smaller.CaptionPt, 4);
  ASSERT_EQ(smaller.Lines.size(), 1u);
  EXPECT_GE(smaller.Lines[0].Baseline, smaller.Symbol.Bottom()) << "still below";

  r.Below = std::u32string(40, U'x');
  const qrlayout::TLabelFit beside = qrlayout::FitLabel(label, r, Advance);
  EXPECT_TRUE(beside.Problem.empty()) << beside.Problem;
  EXPECT_GE(beside.ModuleMm, 0.35);
  EXPECT_DOUBLE_EQ(beside.CaptionPt, 7);
  ASSERT_EQ(beside.Lines.size(), 3u);
  for (const qrlayout::TCaptionLine& line : beside.Lines)
    EXPECT_GE(line.X, beside.Symbol.Right() - 1e-9);
  // Without the floor the same caption stays below and takes half the label.
  r.MinModuleMm = 0;
  EXPECT_LT(qrlayout::FitLabel(label, r, Advance).ModuleMm, 0.35);

  r.MinModuleMm = 0.5;
  const qrlayout::TLabelFit none = qrlayout::FitLabel(label, r, Advance);
  EXPECT_FALSE(none.SymbolPlaced());
  EXPECT_NE(none.Problem.find("the symbol's modules would be 0.41 mm"), std::string::npos)
      << none.Problem;
}

// An rMQR symbol is a rectangle: its modules fill the width or the height,
// whichever is reached first.
TEST(LabelFit, ARectangularSymbolKeepsItsShape) {
  qrlayout::TLabelRequest r = Request(U"");
  r.Modules = 31; // R11x27 with its 2-module quiet zone
  r.ModulesHigh = 15;
  const qrlayout::TLabelFit wide = qrlayout::FitLabel({0, 0, 62, 60}, r, Advance);
  EXPECT_DOUBLE_EQ(wide.ModuleMm, 2);
  EXPECT_DOUBLE_EQ(wide.Symbol.Height, 30);
  const qrlayout::TLabelFit low = qrlayout::FitLabel({0, 0, 100, 15}, r, Advance);
  EXPECT_DOUBLE_EQ(low.ModuleMm, 1);
  EXPECT_DOUBLE_EQ(low.Symbol.Width, 31);
}

} // namespace
