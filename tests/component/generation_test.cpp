/*
 * Checks where a sheet of symbols, its comments and its background land, and what a run leaves
 * behind when it fails. Tests mostly write settings with the symbol disabled, enable it to start
 * one run, then read the draw log, the fake bitmap's pixels or the component's own properties. The
 * log keeps growing across runs, so tests that look for missing drawing clear it first. Many
 * numbers rest on the version 1 symbol: 21 modules and a quiet zone of 4 on both sides make 29
 * pixels at one pixel per module.
 */
#include <gtest/gtest.h>

#include "component_fixture.h"

namespace {

using qrtest::TComponentFixture;
using qrtest::TDrawOp;

bool SameRect(const qr::TRect& a, const qr::TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// The rectangle must match exactly. A run of modules split into two fills, or swallowed by a
// larger one, is not found, so callers check the merging of runs as well as their position.
bool HasFill(const qrtest::TDrawLog& log, qr::TRect r, qr::TColor brush) {
  for (const TDrawOp& op : log)
    if (!op.IsText && op.Brush == brush && SameRect(op.Rect, r))
      return true;
  return false;
}

TEST(SheetGeometry, SizeProperties) {
  TComponentFixture f;
  EXPECT_EQ(f.Q->QuietZone(), 4);
  EXPECT_EQ(f.Q->SymbolWidth(), 29);
  EXPECT_EQ(f.Q->SymbolHeight(), 29);
  f.Q->SetSymbolEnabled(false);
  f.Q->SetVersion(40);
  f.Q->SetPxmag(3);
  // Version 40 has 177 modules: (177 + 8) * 3 = 555. The spaces written below are plain pixels and
  // do not scale with Pxmag, hence 555 + 2 + 3 = 560 and 555 + 4 + 5 = 564.
  EXPECT_EQ(f.Q->SymbolWidth(), 555);
  EXPECT_EQ(f.Q->QuietZone(), 12);
  f.Q->SetSymbolSpaceLeft(2);
  f.Q->SetSymbolSpaceRight(3);
  f.Q->SetSymbolSpaceUp(4);
  f.Q->SetSymbolSpaceDown(5);
  EXPECT_EQ(f.Q->SymbolWidthS(), 560);
  EXPECT_EQ(f.Q->SymbolHeightS(), 564);
  f.Q->SetCount(5);
  EXPECT_EQ(f.Q->SymbolWidthA(), 5 * 560) << "one row of 5 with Column 16";
  EXPECT_EQ(f.Q->SymbolHeightA(), 564);
  f.Q->SetColumn(2);
  EXPECT_EQ(f.Q->SymbolWidthA(), 2 * 560);
  // Five symbols in two columns need three rows, the last one half empty.
  EXPECT_EQ(f.Q->SymbolHeightA(), 3 * 564);
}

// Three symbols in two columns: cells, numbering and comment placement.
struct TSheetFixture : TComponentFixture {
  // Nine characters in three pieces give one version 1 symbol each, in cells 29 wide and 12 + 29 +
  // 12 = 53 high; the third piece stands alone in the second row. The symbol stays disabled so
  // that a test can add its settings before the run.
  TSheetFixture() {
    Q->SetSymbolEnabled(false);
    Q->SetWidth(200);
    Q->SetHeight(200);
    Q->SetSymbolSpaceUp(12);
    Q->SetSymbolSpaceDown(12);
    Q->SetColumn(2);
    Q->SetCode("AAABBBCCC");
    Q->SetCount(3);
  }
};

TEST(Generation, CellsAndNumberedComments) {
  struct Case {
    qr::TNumbering numbering;
    std::vector<std::string> texts;
  };
  // CommentUp is "C" and CommentDown is empty. Tail and head numbering join number and text with a
  // space but write a bare number for an empty comment; nbrIfVoid numbers just the empty one. With
  // nbrNone the empty comment draws nothing, which leaves three texts instead of six.
  const Case cases[] = {
      {qr::nbrTail, {"C 1", "1", "C 2", "2", "C 3", "3"}},
      {qr::nbrHead, {"1 C", "1", "2 C", "2", "3 C", "3"}},
      {qr::nbrIfVoid, {"C", "1", "C", "2", "C", "3"}},
      {qr::nbrNone, {"C", "C", "C"}},
  };
  for (const Case& c : cases) {
    TSheetFixture f;
    f.Q->SetCommentUp("C");
    f.Q->SetNumbering(c.numbering);
    f.Q->SetSymbolEnabled(true);
    ASSERT_TRUE(f.Q->SymbolDisped());
    std::vector<std::string> texts;
    for (const TDrawOp& op : qrtest::Texts(f.Graphics.Log))
      texts.push_back(op.Text);
    EXPECT_EQ(texts, c.texts) << int(c.numbering);
    EXPECT_EQ(f.Q->CommentUp(), "C") << "restored after the run";
    EXPECT_EQ(f.Q->CommentDown(), "");
    EXPECT_EQ(f.Q->Mode(), qr::qrConnect);
  }
}

TEST(Generation, PiecesFillRowsOfColumnCells) {
  TSheetFixture f;
  f.Q->SetSymbolLeft(3);
  f.Q->SetSymbolTop(4);
  f.Q->SetCommentDown("D");
  f.Q->SetNumbering(qr::nbrNone);
  f.Q->SetSymbolEnabled(true);
  const int ws = f.Q->SymbolWidthS(), hs = f.Q->SymbolHeightS();
  ASSERT_EQ(ws, 29);
  ASSERT_EQ(hs, 53);
  const auto texts = qrtest::Texts(f.Graphics.Log);
  ASSERT_EQ(texts.size(), 3u);
  // CommentDown lies with its bottom on the cell's bottom edge.
  const int cells[3][2] = {{3, 4}, {3 + ws, 4}, {3, 4 + hs}};
  // The second row begins at 4 + 53 = 57, so the comments end at 57, 57 and 110. The background
  // below reaches from (3, 4) to (61, 110) and so covers the unused fourth cell too.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(texts[k].Rect.Left, cells[k][0]) << k;
    EXPECT_EQ(texts[k].Rect.Bottom, cells[k][1] + hs) << k;
  }
  // One background fill for the whole sheet.
  EXPECT_TRUE(HasFill(f.Graphics.Log, {3, 4, 3 + 2 * ws, 4 + 2 * hs}, qr::clWhite));
  EXPECT_EQ(f.Q->SymbolLeft(), 3);
  EXPECT_EQ(f.Q->SymbolTop(), 4);
}

TEST(Generation, CommentPlacement) {
  struct Case {
    std::string text;
    qr::TLocation loc;
    int spaceUp;
    int expectLeft, expectTop; // relative to the cell at (0, 0)
  };
  // In the fake font "AB" is 12 wide and 10 high, so centring in 29 gives 8 and right alignment
  // 17. With 4 pixels of space the text keeps its bottom on the symbol's edge and starts at 4 - 10
  // = -6; it is still drawn because part of it is inside the picture. Location 7 is no named value
  // and ends up on the left.
  const Case cases[] = {
      {"AB", qr::locLeft, 12, 0, 0}, // fits: against the cell's top edge
      {"AB", qr::locCenter, 12, (29 - 12) / 2, 0},
      {"AB", qr::locRight, 12, 29 - 12, 0},
      {"ABCDEFGHIJ", qr::locCenter, 12, 0, 0}, // wider than the cell: from its left edge
      {"AB", qr::locLeft, 4, 0, -6},           // taller than its space: against the symbol
      {"AB", static_cast<qr::TLocation>(7), 12, 0, 0},
  };
  for (const Case& c : cases) {
    TComponentFixture f;
    f.Q->SetSymbolEnabled(false);
    f.Q->SetSymbolSpaceUp(c.spaceUp);
    f.Q->SetCommentUp(c.text);
    f.Q->SetCommentUpLoc(c.loc);
    f.Q->SetSymbolEnabled(true);
    const auto texts = qrtest::Texts(f.Graphics.Log);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Rect.Left, c.expectLeft) << c.text << " " << int(c.loc);
    EXPECT_EQ(texts[0].Rect.Top, c.expectTop) << c.text << " " << c.spaceUp;
    EXPECT_EQ(texts[0].Brush, qr::clWhite) << "opaque background in BackColor";
  }
}

// Without space above, a comment sits above its cell: over the cell above it,
// or, in the first row, wholly outside the picture, where nothing is drawn.
TEST(Generation, ACommentAboveTheFirstRowIsNotDrawnOffThePicture) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetCode("ABCD");
  f.Q->SetCount(2);
  // One column stacks the pieces. The second cell starts at 29, so its comment covers 19 to 29,
  // while the first piece's would cover -10 to 0.
  f.Q->SetColumn(1);
  f.Q->SetCommentUp("AB");
  f.Q->SetNumbering(qr::nbrNone);
  f.Q->SetSymbolEnabled(true);
  const auto texts = qrtest::Texts(f.Graphics.Log);
  ASSERT_EQ(texts.size(), 1u) << "piece 1's comment lies above the picture";
  EXPECT_EQ(texts[0].Rect.Top, 29 - 10) << "piece 2's comment is drawn over piece 1's cell";
}

TEST(Generation, CommentDownTallerThanItsSpaceLiesAgainstTheSymbol) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetSymbolSpaceDown(3);
  f.Q->SetCommentDown("X");
  f.Q->SetSymbolEnabled(true);
  const auto texts = qrtest::Texts(f.Graphics.Log);
  ASSERT_EQ(texts.size(), 1u);
  // The text starts right under the symbol and, being 10 high, runs past the cell's bottom edge at
  // 32.
  EXPECT_EQ(texts[0].Rect.Top, 29);
}

TEST(Generation, ModuleRunsOfTheFirstRow) {
  TComponentFixture f;
  // Code is empty already, yet writing it starts a run, and an empty text still gives a symbol.
  f.Q->SetCode("");
  EXPECT_TRUE(HasFill(f.Graphics.Log, {0, 0, 29, 29}, qr::clWhite));
  // The top row of a finder pattern is seven dark modules, drawn as one fill: from 4 to 11 on the
  // left and 18 to 25 on the right. Right and Bottom are exclusive.
  EXPECT_TRUE(HasFill(f.Graphics.Log, {4, 4, 11, 5}, qr::clBlack));
  EXPECT_TRUE(HasFill(f.Graphics.Log, {18, 4, 25, 5}, qr::clBlack));
  // Every module's pixel matches the matrix.
  const qrtest::TFakeBitmap* b = f.Bitmap();
  for (int r = 0; r < 21; ++r)
    for (int c = 0; c < 21; ++c)
      ASSERT_EQ(b->Pixel(4 + c, 4 + r), f.Q->Encoder().IsDark(r, c) ? qr::clBlack : qr::clWhite);
}

TEST(Generation, PxmagScalesRuns) {
  TComponentFixture f;
  f.Q->SetPxmag(3);
  f.Q->SetCode("");
  // The quiet zone scales as well, so the first run starts at 4 * 3 = 12 and ends at 12 + 21 = 33.
  EXPECT_TRUE(HasFill(f.Graphics.Log, {12, 12, 33, 15}, qr::clBlack)) << "7 modules of 3 pixels";
  // The last run of row 0 ends at the right edge of the symbol.
  EXPECT_TRUE(HasFill(f.Graphics.Log, {12 + 14 * 3, 12, 12 + 21 * 3, 15}, qr::clBlack));
}

TEST(Generation, TransparentFillsNoBackground) {
  TComponentFixture f;
  f.Q->SetTransparent(true);
  // Drops whatever earlier writes logged, so the loop sees just the run that SetCode starts.
  f.Graphics.Log.clear();
  f.Q->SetCode("HELLO");
  for (const TDrawOp& op : f.Graphics.Log)
    EXPECT_NE(op.Brush, qr::clWhite);
}

TEST(Generation, MatchResizesTheControlToTheSheet) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetMatch(true);
  f.Q->SetCode("AAABBBCCC");
  f.Q->SetCount(3);
  f.Q->SetColumn(2);
  f.Q->SetSymbolLeft(5);
  f.Q->SetSymbolTop(6);
  f.Q->SetSymbolEnabled(true);
  EXPECT_EQ(f.Q->Width(), 2 * 29 + 5);
  EXPECT_EQ(f.Q->Height(), 2 * 29 + 6);
  EXPECT_EQ(f.Bitmap()->Width(), 63);
  // With Match the background covers the whole control from (0, 0), including the strips left of
  // and above the symbol's origin, not just the sheet.
  EXPECT_TRUE(HasFill(f.Graphics.Log, {0, 0, 63, 64}, qr::clWhite));
}

TEST(Generation, Angle90PlacesTheTurnedBoxAtTheUserOrigin) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetWidth(200);
  f.Q->SetHeight(100);
  f.Q->SetAngle(90);
  f.Q->SetSymbolLeft(10);
  f.Q->SetSymbolTop(20);
  // Handlers must see the user's origin during the run, not the 20 used as the left edge while
  // drawing.
  f.Q->SetOnPaintSymbol({"p", [&](qr::TQRCode& q, bool) { EXPECT_EQ(q.SymbolLeft(), 10); }});
  // For 90 degrees the sheet is drawn with the picture's sides exchanged and turned afterwards.
  // The user's top 20 becomes the drawing's left, 20 to 49, and the user's left 10 is measured
  // from the far end: 200 - 10 - 29 = 161 to 190.
  f.Q->SetSymbolEnabled(true);
  // The background fill was made in drawing orientation.
  EXPECT_TRUE(HasFill(f.Graphics.Log, {20, 161, 49, 190}, qr::clWhite));
  EXPECT_EQ(f.Q->Width(), 200);
  EXPECT_EQ(f.Q->Height(), 100);
  const qrtest::TFakeBitmap* b = f.Bitmap();
  ASSERT_EQ(b->Width(), 200);
  ASSERT_EQ(b->Height(), 100);
  // The turned finder pattern: the box spans x 10..38, y 20..48; its quiet zone is white.
  EXPECT_EQ(b->Pixel(10, 20), qr::clWhite);
  int dark = 0;
  for (int y = 20; y < 49; ++y)
    for (int x = 10; x < 39; ++x)
      dark += b->Pixel(x, y) == qr::clBlack;
  // A rough bound out of 29 * 29 = 841 pixels: it shows that a symbol is there, not which one.
  EXPECT_GT(dark, 100);
  int darkOutside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      darkOutside += (x < 10 || x > 38 || y < 20 || y > 48) && b->Pixel(x, y) == qr::clBlack;
  EXPECT_EQ(darkOutside, 0);
}

TEST(Generation, ReverseMirrorsTheFinishedPicture) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetWidth(100);
  f.Q->SetHeight(40);
  f.Q->SetSymbolLeft(10);
  f.Q->SetReverse(true);
  f.Q->SetCode("");
  f.Q->SetSymbolEnabled(true);
  const qrtest::TFakeBitmap* b = f.Bitmap();
  // The sheet's right edge is 10 pixels from the picture's right edge: columns 61..89.
  int darkOutside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      if (x < 61 || x > 89)
        darkOutside += b->Pixel(x, y) == qr::clBlack;
  EXPECT_EQ(darkOutside, 0);
  // The quiet zone is mirrored too, so the finder's corner lies 4 pixels in from column 89, at 85.
  EXPECT_EQ(b->Pixel(89 - 4, 4), qr::clBlack) << "the mirrored upper-left finder corner";
}

TEST(Generation, EarlierPictureContentStaysPutInEveryOrientation) {
  for (const int angle : {0, 90, 180, 270}) {
    for (const bool reverse : {false, true}) {
      TComponentFixture f;
      f.Q->SetSymbolEnabled(false);
      f.Q->SetWidth(120);
      f.Q->SetHeight(80);
      f.Q->SetAngle(angle);
      f.Q->SetReverse(reverse);
      f.Q->SetSymbolLeft(50);
      f.Q->SetCode("A");
      f.Q->SetSymbolEnabled(true);
      // A mark outside the sheet, in the finished picture.
      f.Bitmap()->SetPixel(3, 70, 0x0000FF);
      // The second run starts from the existing picture, which has to be brought into drawing
      // orientation and back again. If one of the two turns or mirrorings were missing, the mark
      // at (3, 70) would move. The sheet covers x 50 to 78, or 41 to 69 when mirrored, and so
      // never hides it.
      f.Q->RefreshSymbol();
      EXPECT_EQ(f.Bitmap()->Pixel(3, 70), 0x0000FFu) << angle << " " << reverse;
      EXPECT_EQ(f.Q->Width(), 120);
    }
  }
}

TEST(Generation, ALongPieceStopsTheRun) {
  // 7089 digits is the most a QR symbol can hold, at version 40 with the lowest error correction;
  // one more cannot be encoded.
  for (const int length : {7089, 7090}) {
    TComponentFixture f;
    f.Q->SetSymbolEnabled(false);
    f.Q->SetVersion(40);
    f.Q->SetCode(std::string(length, '7'));
    f.Q->SetSymbolEnabled(true);
    EXPECT_EQ(f.Q->SymbolDisped(), length == 7089);
    // PieceNo moves past the last piece after a complete run, so 2 for a single piece, and stays
    // on the piece that failed otherwise.
    EXPECT_EQ(f.Q->PieceNo(), length == 7089 ? 2 : 1);
  }
}

TEST(Generation, FailedRunsAndClearOption) {
  struct Case {
    bool clearOption, debug;
    bool pictureKept;
  };
  for (const Case& c :
       {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    TComponentFixture f;
    f.Q->SetSymbolEnabled(false);
    // Version 1 holds at most 41 digits, so 42 make the run fail.
    f.Q->SetCode(std::string(42, '9'));
    f.Q->SetSymbolDebug(c.debug);
    f.Q->SetClearOption(c.clearOption);
    f.Q->SetSymbolEnabled(true);
    EXPECT_FALSE(f.Q->SymbolDisped());
    // The graphic is dropped when ClearOption is set and SymbolDebug is not; debugging overrides
    // the clearing.
    EXPECT_EQ(f.Q->Picture().Graphic() != nullptr, c.pictureKept) << c.clearOption << c.debug;
    // PaintedSymbol follows even a failed run. The code events are absent because Code was written
    // while the symbol was disabled.
    EXPECT_EQ(f.Events, (std::vector<std::string>{"PaintSymbol", "PaintedSymbol"}));
  }
}

TEST(Generation, SymbolDebugBuildsButDrawsNothing) {
  TComponentFixture f;
  f.Q->SetSymbolDebug(true);
  f.Q->SetMatch(true);
  const int width = f.Q->Width();
  f.Graphics.Log.clear();
  f.Q->SetCode("DEBUG");
  EXPECT_TRUE(f.Q->SymbolDisped());
  EXPECT_TRUE(f.Graphics.Log.empty());
  EXPECT_EQ(f.Q->Width(), width) << "not resized";
  // A bitmap is still created although nothing was drawn on it.
  EXPECT_NE(f.Q->Picture().AsBitmap(), nullptr);
}

TEST(MetafileDrawing, OneRecordingForTheWholeSheet) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetMatch(true);
  f.Q->SetSymbolPicture(qr::picEMF);
  f.Q->SetCode("AAABBBCCC");
  f.Q->SetCount(3);
  f.Q->SetSymbolEnabled(true);
  auto* metafile = dynamic_cast<qrtest::TFakeMetafile*>(f.Q->Picture().Graphic());
  ASSERT_NE(metafile, nullptr);
  // The three pieces share one recording, which has to stay open from the first piece to the last
  // and be closed at the end.
  EXPECT_EQ(metafile->Recordings, 1);
  EXPECT_FALSE(metafile->Open);
  // A finished metafile is one pixel larger than its sheet in both directions, 88 by 30, while the
  // background fill keeps to 87 by 29.
  EXPECT_EQ(metafile->Width(), 3 * 29 + 1);
  EXPECT_EQ(metafile->Height(), 29 + 1);
  EXPECT_TRUE(HasFill(f.Graphics.Log, {0, 0, 87, 29}, qr::clWhite));
}

TEST(MetafileDrawing, ASecondPieceThatFailsEndsTheRecording) {
  TComponentFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetMatch(true);
  f.Q->SetSymbolPicture(qr::picWMF);
  f.Q->SetEmode(0);
  f.Q->SetCode("1234567A"); // the second piece is not numeric
  f.Q->SetCount(2);
  f.Q->SetSymbolEnabled(true);
  EXPECT_FALSE(f.Q->SymbolDisped());
  auto* metafile = dynamic_cast<qrtest::TFakeMetafile*>(f.Q->Picture().Graphic());
  ASSERT_NE(metafile, nullptr);
  // The early stop must close the recording as well. The width stays 2 * 29 = 58, as the extra
  // pixel belongs to a complete run.
  EXPECT_FALSE(metafile->Open);
  EXPECT_EQ(metafile->Width(), 2 * 29) << "no size increase after an early stop";
}

} // namespace
