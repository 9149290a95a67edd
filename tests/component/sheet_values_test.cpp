// The sheet's geometry, a cell's drawing and the PBM text as functions over
// values, without a component: what the command line draws through.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fake_graphics.h"
#include "pbm_text.h"
#include "qr_symbol.h"
#include "sheet_layout.h"
#include "symbol_drawing.h"

namespace {

// Held in 64 bits so that the expected sizes below, such as 2 * (1850 + Int32Max), are computed
// without overflow.
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// The spaces are positional, in the order up, down, left, right, and count pixels that Pxmag does
// not multiply.
qr::TSheetLayout Layout(int side, int pxmag, int count, int column, int up = 0, int down = 0,
                        int left = 0, int right = 0) {
  qr::TSheetLayout layout;
  layout.Side = side;
  layout.Pxmag = pxmag;
  layout.Count = count;
  layout.Column = column;
  layout.SpaceUp = up;
  layout.SpaceDown = down;
  layout.SpaceLeft = left;
  layout.SpaceRight = right;
  return layout;
}

TEST(SheetLayout, ExtentsAndCellCorners) {
  struct TCase {
    const char* Name;
    qr::TSheetLayout Layout;
    qr::TSheetExtent Extent;
    // Pieces count from 1. In rows of two, piece 5 is the first of the third row, so its cell
    // starts two cells down: 20 + 2 x 61 = 142.
    std::int32_t Piece;
    qr::TPoint64 Corner; // of that piece's cell, on a sheet at (10, 20)
  };
  // A cell's side is the symbol's plus 8 modules, times the pixels a module. A sheet is only as
  // wide as its longest row: three pieces with 16 columns give 3 x 33 = 99. Piece 2 of rows of two
  // must still be in the first row, at 10 + 29 = 39, which catches a wrap that comes one piece
  // early.
  const TCase cases[] = {
      {"one symbol", Layout(21, 1, 1, 16), {29, 29, 29, 29}, 1, {10, 20}},
      // Cells of (21 + 8) x 2 + 3 + 4 = 65 by 58 + 1 + 2 = 61; five in rows of two.
      {"a partial last row", Layout(21, 2, 5, 2, 1, 2, 3, 4), {65, 61, 130, 183}, 5, {10, 142}},
      {"fewer than a row", Layout(25, 1, 3, 16), {33, 33, 99, 33}, 3, {76, 20}},
      {"the last of a full row", Layout(21, 1, 4, 2), {29, 29, 58, 58}, 2, {39, 20}},
      // Spaces of any 32-bit size: the sizes go past 32 bits, exactly.
      {"spaces past 32 bits",
       Layout(177, 10, 2, 2, 0, 0, 0, std::int32_t(Int32Max)),
       {1850 + Int32Max, 1850, 2 * (1850 + Int32Max), 1850},
       2,
       {10 + 1850 + Int32Max, 20}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const qr::TSheetExtent e = qr::SheetExtentOf(c.Layout);
    EXPECT_EQ(e.CellWidth, c.Extent.CellWidth);
    EXPECT_EQ(e.CellHeight, c.Extent.CellHeight);
    EXPECT_EQ(e.Width, c.Extent.Width);
    EXPECT_EQ(e.Height, c.Extent.Height);
    const qr::TPoint64 corner = qr::CellCorner(c.Layout, {10, 20}, c.Piece);
    EXPECT_EQ(corner.X, c.Corner.X);
    EXPECT_EQ(corner.Y, c.Corner.Y);
  }
}

// Comments lie against the cell's outer edge when their space holds them,
// else against the symbol (out of the cell), and never left of the cell.
TEST(SheetLayout, CommentCorners) {
  const qr::TSheetLayout roomy = Layout(21, 1, 1, 1, 20, 20, 0, 0); // cells of 29 x 69
  const qr::TSheetLayout tight = Layout(21, 1, 1, 1, 0, 0, 0, 0);
  // Width and height of the upper comment, then of the lower one. The two small widths differ so
  // that mixing them up would show in the centred and right-hand cases.
  const qr::TCommentExtents small{10, 8, 12, 8};
  const qr::TCommentExtents wide{40, 8, 40, 8};
  struct TCase {
    const char* Name;
    qr::TSheetLayout Layout;
    qr::TLocation Loc;
    qr::TCommentExtents Extents;
    qr::TPoint64 Up, Down;
  };
  // Centring rounds down: (29 - 10) / 2 gives 9 and (29 - 12) / 2 gives 8, hence 109 and 108.
  // Without room the upper comment ends where the cell begins, 50 - 8 = 42, and the lower one
  // starts where it ends, 50 + 29 = 79. The wide text would start at 29 - 40 = -11 from the cell,
  // so it is held at the cell's left edge.
  const TCase cases[] = {
      {"room, left", roomy, qr::locLeft, small, {100, 50}, {100, 50 + 69 - 8}},
      {"room, centred", roomy, qr::locCenter, small, {109, 50}, {108, 50 + 69 - 8}},
      {"room, right", roomy, qr::locRight, small, {119, 50}, {117, 50 + 69 - 8}},
      {"no room: outside the cell", tight, qr::locLeft, small, {100, 42}, {100, 79}},
      {"wider than the cell, right", tight, qr::locRight, wide, {100, 42}, {100, 79}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const qr::TCellComments comments{"up", "down", c.Loc, c.Loc};
    const qr::TPoint64 up = qr::CommentUpCorner(c.Layout, {100, 50}, comments, c.Extents);
    const qr::TPoint64 down = qr::CommentDownCorner(c.Layout, {100, 50}, comments, c.Extents);
    EXPECT_EQ(up.X, c.Up.X);
    EXPECT_EQ(up.Y, c.Up.Y);
    EXPECT_EQ(down.X, c.Down.X);
    EXPECT_EQ(down.Y, c.Down.Y);
  }
}

// A symbol value drawn in a cell at an offset, into a picture that cuts the
// cell: every pixel inside is dark exactly where its module is, and no fill
// reaches past the picture.
TEST(CellDrawing, ModulesOfASymbolValueLandOnTheirPixelsAndStayInThePicture) {
  const qr::TSymbol symbol = qr::EncodeText("CELL DRAWING", qr::EclevelQ);
  const qr::TSymbolModules modules(symbol);
  const int pxmag = 3;
  const qr::TSheetLayout layout = Layout(symbol.Side(), pxmag, 1, 1, 5, 0, 7, 0);
  const qr::TPoint64 cell{-20, 11}; // starts left of the picture
  qrtest::TDrawLog log;
  qrtest::TFakeBitmap bitmap(log, qrtest::TFakeDrawing::Kept);
  const int width = 60, height = 70; // ends inside the symbol, both ways
  bitmap.SetSize(width, height);
  const qr::TClippedCanvas canvas(bitmap.Canvas(), width, height);
  qr::DrawModules(canvas, modules, layout, cell, {qr::clBlack, qr::clWhite, nullptr});

  // Without this the loop over the log would pass when nothing had been drawn at all.
  ASSERT_FALSE(log.empty());
  // Rectangles are half-open, so a right or bottom edge may equal the picture's size.
  for (const qrtest::TDrawOp& op : log) {
    EXPECT_GE(op.Rect.Left, 0);
    EXPECT_GE(op.Rect.Top, 0);
    EXPECT_LE(op.Rect.Right, width);
    EXPECT_LE(op.Rect.Bottom, height);
    EXPECT_LT(op.Rect.Left, op.Rect.Right);
  }
  // The first module's corner, past the spaces and the four light modules around the symbol: x0 is
  // -1 and y0 is 28, so the picture's left edge cuts the first column of modules.
  const int x0 = -20 + 7 + 4 * pxmag, y0 = 11 + 5 + 4 * pxmag;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int col = (x - x0) / pxmag, row = (y - y0) / pxmag;
      // The comparisons with x0 and y0 have to come first because integer division rounds toward
      // zero: at y = 27, (27 - 28) / 3 is 0 and would pass for row 0.
      const bool dark = x >= x0 && y >= y0 && symbol.IsDark(row, col);
      ASSERT_EQ(bitmap.Pixel(x, y), dark ? qr::clBlack : qr::clWhite) << x << ", " << y;
    }
  }
}

TEST(CellDrawing, CommentsOutsideThePictureAreNotWritten) {
  const qr::TSheetLayout layout = Layout(21, 1, 1, 1, 10, 10, 0, 0);
  qrtest::TDrawLog log;
  qrtest::TFakeBitmap bitmap(log, qrtest::TFakeDrawing::Kept);
  bitmap.SetSize(100, 100);
  const qr::TClippedCanvas canvas(bitmap.Canvas(), 100, 100);
  const qr::TCellComments comments{"above", "below", qr::locLeft, qr::locLeft};
  const qr::TCommentExtents extents = qr::MeasureCellComments(bitmap.Canvas(), comments);
  EXPECT_EQ(extents.WidthUp, 5 * qrtest::CharWidth);
  EXPECT_EQ(extents.HeightDown, qrtest::LineHeight);

  // The cell is 29 + 10 + 10 = 49 high and ends at 70 + 49 = 119, so the lower comment, which lies
  // against that end, is below a picture 100 high.
  qr::WriteCellComments(canvas, layout, {0, 70}, comments, extents); // the lower one past the edge
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Text, "above");
  EXPECT_EQ(log[0].Rect.Top, 70);
  log.clear();
  // Each text is five characters wide, so its box ends exactly at x = 0 and covers no pixel of the
  // picture.
  qr::WriteCellComments(canvas, layout, {-(5 * qrtest::CharWidth), 0}, comments, extents);
  EXPECT_TRUE(log.empty()) << "both boxes end at the picture's left edge";
}

// Collects the lines given to the sink. Each is copied out of its view, so the result does not
// depend on the writer's buffer, and the sink answers true to be given the next one.
std::vector<std::string> PbmLines(const qr::TModuleSource& modules, int pxmag) {
  std::vector<std::string> lines;
  qr::WritePBMSymbol(modules, pxmag, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

TEST(PBMText, ASymbolValueAtTwoPixelsAModule) {
  const qr::TSymbol symbol = qr::EncodeText("PBM", qr::EclevelH);
  const int side = symbol.Side();
  const std::vector<std::string> lines = PbmLines(qr::TSymbolModules(symbol), 2);
  const int width = (side + 8) * 2;
  // Two empty lines come before the pixel rows; the picture is square, so its width is also the
  // number of rows.
  ASSERT_EQ(lines.size(), std::size_t(2 + width));
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  for (int y = 0; y < width; ++y) {
    std::string expected;
    for (int x = 0; x < width; ++x) {
      // Pixels 0 to 7 give -4 to -1 and pixel 8 gives module 0, so IsDark is also asked about
      // places outside the symbol, which have to come out light.
      const bool dark = symbol.IsDark(y / 2 - 4, x / 2 - 4);
      expected += dark ? " 1" : " 0";
    }
    ASSERT_EQ(lines[std::size_t(2 + y)], expected) << "pixel row " << y;
  }
}

TEST(PBMText, HeadAndAStoppingSink) {
  std::vector<std::string> head;
  EXPECT_TRUE(qr::WritePBMHead(qr::qrPlus, 3, 58, [&](std::string_view line) {
    head.emplace_back(line);
    return true;
  }));
  EXPECT_EQ(head, (std::vector<std::string>{"P1", "Plus Mode (Count = 3)", "58 58"}));

  const qr::TSymbol symbol = qr::EncodeText("STOP");
  int calls = 0;
  // The sink accepts four lines and refuses the fifth. Even the smallest symbol has 2 + 29 lines
  // at one pixel a module, so the stop comes in the middle, and the writer has to report it by
  // returning false.
  EXPECT_FALSE(qr::WritePBMSymbol(qr::TSymbolModules(symbol), 1,
                                  [&](std::string_view) { return ++calls < 5; }));
  EXPECT_EQ(calls, 5) << "nothing more after the sink says stop";
}

} // namespace
