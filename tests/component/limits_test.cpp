// Extreme settings: sheet sizes past 32 bits, origins at the ends of the
// range, PBM reads from inside a run, and the paint guards.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "component_fixture.h"

namespace {

using qrtest::TComponentFixture;

// Every fill and text box the run drew lies inside the picture.
void ExpectAllInside(const qrtest::TDrawLog& log, int width, int height) {
  for (const qrtest::TDrawOp& op : log) {
    if (op.IsText) {
      EXPECT_LT(op.Rect.Left, width);
      EXPECT_LT(op.Rect.Top, height);
      EXPECT_GT(op.Rect.Right, 0);
      EXPECT_GT(op.Rect.Bottom, 0);
    } else {
      EXPECT_GE(op.Rect.Left, 0);
      EXPECT_GE(op.Rect.Top, 0);
      EXPECT_LE(op.Rect.Right, width);
      EXPECT_LE(op.Rect.Bottom, height);
    }
  }
}

TEST(SheetLimits, SizesBeyond32BitsSaturateAndARunRefusesThemNamingTheSizes) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetCode(std::string(1024, 'a'));
  f.Q->SetCount(1024);
  f.Q->SetColumn(1024);
  f.Q->SetSymbolSpaceLeft(3'510'000); // 1024 cells of 3.5 million pixels
  EXPECT_EQ(f.Q->SheetExtent().Width, 1024LL * (3'510'000 + 29));
  EXPECT_EQ(f.Q->SymbolWidthA(), INT_MAX);
  EXPECT_EQ(f.Q->SymbolWidthS(), 3'510'029);
  try {
    f.Q->SetSymbolEnabled(true);
    FAIL() << "a sheet wider than any picture was drawn";
  } catch (const qr::EQRSheetSizeError& e) {
    EXPECT_STREQ(e.what(), "the sheet of 3594269696 x 29 pixels (cells of 3510029 x 29) at (0, 0) "
                           "is too large for a picture");
  }
  EXPECT_FALSE(f.Q->SymbolDisped());
  EXPECT_EQ(f.Regenerations(), 0) << "refused before any event";
}

TEST(SheetLimits, NegativeSpacesBelowTheRangeAreRefusedToo) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetSymbolSpaceUp(INT_MIN);
  f.Q->SetSymbolSpaceDown(INT_MIN);
  EXPECT_EQ(f.Q->SymbolHeightS(), INT_MIN);
  EXPECT_THROW(f.Q->SetSymbolEnabled(true), qr::EQRSheetSizeError);
}

TEST(SheetLimits, MatchRefusesASheetItsPictureCouldNotHold) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetMatch(true);
  f.Q->SetSymbolLeft(INT_MAX - 10);
  EXPECT_THROW(f.Q->SetSymbolEnabled(true), qr::EQRSheetSizeError);
}

struct TOriginCase {
  const char* Name;
  int Left, Top, Angle;
  bool Reverse;
};

// Origins at both ends of the 32-bit range, in every orientation, with
// comments: nothing overflows and nothing is drawn off the picture.
TEST(SheetLimits, OriginsAtTheEndsOfTheRangeDrawNothingOffThePicture) {
  const TOriginCase cases[] = {
      {"top min", 0, INT_MIN, 0, false},
      {"top max", 0, INT_MAX, 0, false},
      {"left min at 90", INT_MIN, 0, 90, false},
      {"left max at 90", INT_MAX, 0, 90, false},
      {"both min at 180", INT_MIN, INT_MIN, 180, true},
      {"both max at 270", INT_MAX, INT_MAX, 270, true},
      {"left max", INT_MAX, 5, 0, true},
  };
  for (const TOriginCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TComponentFixture f;
    f.Q->SetSymbolEnabled(false);
    f.Q->SetCode("ABCDEF");
    f.Q->SetCount(3);
    f.Q->SetColumn(2);
    f.Q->SetCommentUp("up");
    f.Q->SetCommentDown("down");
    f.Q->SetSymbolSpaceUp(INT_MAX / 4);
    f.Q->SetAngle(c.Angle);
    f.Q->SetReverse(c.Reverse);
    f.Q->SetSymbolLeft(c.Left);
    f.Q->SetSymbolTop(c.Top);
    f.Graphics.Log.clear();
    f.Q->SetSymbolEnabled(true);
    EXPECT_TRUE(f.Q->SymbolDisped());
    EXPECT_EQ(f.Q->SymbolLeft(), c.Left) << "the user's origin comes back";
    EXPECT_EQ(f.Q->SymbolTop(), c.Top);
    ExpectAllInside(f.Graphics.Log, 105, 105);
  }
}

TEST(PbmDuringARun, ReadingPBMFromAnEventHandlerLeavesTheRunDrawingEveryPiece) {
  TComponentFixture f;
  f.Q->SetCode("AAABBBCCC");
  f.Q->SetCount(3);
  std::size_t linesSeen = 0;
  f.Q->SetOnPaintSymbol({"pbm", [&](qr::TQRCode& q, bool) { linesSeen = q.PBM().size(); }});
  f.Graphics.Log.clear();
  f.Q->RefreshSymbol();
  EXPECT_EQ(linesSeen, 3u + 3 * (2 + 29)) << "the handler saw every piece";
  EXPECT_TRUE(f.Q->SymbolDisped()) << "and the run still drew every piece";
  EXPECT_EQ(f.Q->PieceNo(), 4);
  EXPECT_FALSE(f.Graphics.Log.empty());

  // After the run a read behaves as always: the counter ends past the last piece.
  f.Q->SetOnPaintSymbol({});
  EXPECT_EQ(f.Q->PBM().size(), 3u + 3 * (2 + 29));
  EXPECT_EQ(f.Q->PieceNo(), 4);
}

TEST(SymbolEnabled, WritesWithPaintingOffRegenerateOnceWhenItIsTurnedOn) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetCode("A");
  f.Q->SetVersion(2);
  EXPECT_EQ(f.Regenerations(), 0);
  f.Q->SetSymbolEnabled(true);
  EXPECT_EQ(f.Regenerations(), 1);
  EXPECT_TRUE(f.Q->SymbolDisped());
}

TEST(SymbolDebug, BuildsWithoutDrawing) {
  TComponentFixture f;
  f.Q->SetSymbolDebug(true);
  f.Q->SetCode("A");
  EXPECT_TRUE(f.Q->SymbolDisped());
  EXPECT_TRUE(f.Graphics.Log.empty());
}

std::vector<bool> ModuleGrid(const qr::TQREncoder& e) {
  std::vector<bool> grid;
  for (int r = 0; r < e.Side(); ++r)
    for (int c = 0; c < e.Side(); ++c)
      grid.push_back(e.IsDark(r, c));
  return grid;
}

// Prepare answers what a building run answers, without building or drawing:
// the symbols are then built once, by whoever shows them.
TEST(Prepare, AnswersLikeABuildingRunWithoutBuilding) {
  struct TCase {
    const char* Code;
    int Version;
    int Count;
    qr::TQRMode Mode;
  };
  const TCase cases[] = {
      {"fits", 1, 1, qr::qrSingle},
      {"too long for one version 1 symbol at level L, by far", 1, 1, qr::qrSingle},
      {"three pieces that each fit", 2, 3, qr::qrConnect},
      {"the second and third pieces of this text are too long for version 1 then", 1, 3,
       qr::qrPlus},
  };
  // Both start from the same earlier symbol and take the settings with
  // painting off; one then regenerates once, the other prepares.
  const auto start = [](TComponentFixture& f, const TCase& c) {
    f.Q->SetSymbolDebug(true);
    f.Q->SetCode("an earlier symbol");
    f.Q->SetSymbolEnabled(false);
    f.Q->SetMode(c.Mode);
    f.Q->SetCount(c.Count);
    f.Q->SetVersion(c.Version);
    f.Q->SetCode(c.Code);
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TComponentFixture built;
    start(built, c);
    built.Q->SetSymbolEnabled(true);

    TComponentFixture f;
    start(f, c);
    const std::vector<bool> earlier = ModuleGrid(f.Q->Encoder());
    const int regenerations = f.Regenerations();
    EXPECT_EQ(f.Q->Prepare(), built.Q->SymbolDisped());
    EXPECT_EQ(f.Q->SymbolDisped(), built.Q->SymbolDisped());
    EXPECT_EQ(f.Q->PieceNo(), built.Q->PieceNo());
    EXPECT_EQ(f.Regenerations(), regenerations) << "no event fired";
    if (c.Version == 1) { // the earlier symbol's size
      EXPECT_EQ(ModuleGrid(f.Q->Encoder()), earlier) << "nothing was built";
    }
  }
}

// The smallest version is the first in which every piece of the division fits.
TEST(SmallestVersion, IsTheFirstVersionThatHoldsEveryPiece) {
  struct TCase {
    std::string Code;
    int Count;
    int Smallest;
  };
  const TCase cases[] = {
      {"fits", 1, 1},
      {std::string(18, 'x'), 1, 2},         // 17 bytes fill version 1-L
      {std::string(2 * 32 + 2, 'x'), 2, 3}, // two pieces of 33 bytes
      {std::string(2954, 'x'), 1, 0},       // more than version 40-L holds
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code.size());
    TComponentFixture f;
    f.Q->SetSymbolEnabled(false);
    if (c.Count > 1) {
      f.Q->SetMode(qr::qrPlus);
      f.Q->SetCount(c.Count);
    }
    f.Q->SetCode(c.Code);
    f.Q->Prepare();
    EXPECT_EQ(f.Q->SmallestVersion(), c.Smallest);
    if (c.Smallest > 1) {
      EXPECT_FALSE(f.Q->AllPiecesFit(c.Smallest - 1));
      EXPECT_TRUE(f.Q->AllPiecesFit(c.Smallest));
    }
  }
}

} // namespace
