// Drawing one piece into the bitmap picture: the sheet background at the
// first piece, dark modules as horizontal runs, then the comments.
//
// Positions are 64-bit: a cell may lie anywhere, also far outside the
// picture. Only what falls inside the picture reaches the canvas.
#include <algorithm>

#include "qrcode.h"

namespace qr {
namespace {

// Horizontal offset of a comment of width tw inside a cell of width cell.
std::int64_t CommentOffset(TLocation loc, std::int64_t cell, std::int64_t tw) {
  std::int64_t dx = 0;
  if (loc == locCenter)
    dx = (cell - tw) / 2;
  if (loc == locRight)
    dx = cell - tw;
  return std::max<std::int64_t>(dx, 0);
}

} // namespace

// Fills the part of the rectangle that lies inside the picture.
void TQRCode::FillClipped(TCanvas& canvas, std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom) const {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min(right, FDrawWidth);
  bottom = std::min(bottom, FDrawHeight);
  if (left >= right || top >= bottom)
    return;
  canvas.FillRect({int(left), int(top), int(right), int(bottom)});
}

// Writes a text whose box meets the picture; a box that lies wholly outside
// it draws nothing. A box that meets the picture starts within 32 bits of it.
void TQRCode::TextOutClipped(TCanvas& canvas, std::int64_t x, std::int64_t y, int width, int height,
                             const std::string& text) const {
  if (x >= FDrawWidth || y >= FDrawHeight || x + width <= 0 || y + height <= 0)
    return;
  canvas.TextOut(int(x), int(y), text);
}

// One rectangle per maximal run of dark modules in a row.
void TQRCode::FillDarkModules(TCanvas& canvas) const {
  if (!FDrawingStyle.IsPlain())
    return FillStyledSymbol(canvas);
  const std::int64_t m = FPxmag;
  const int n = FEncoder.Side();
  const std::int64_t x0 = FCell.X + FSymbolSpaceLeft + 4 * m;
  const std::int64_t y0 = FCell.Y + FSymbolSpaceUp + 4 * m;
  for (int r = 0; r < n; ++r) {
    const std::int64_t y = y0 + r * m;
    if (y + m <= 0 || y >= FDrawHeight)
      continue;
    int c = 0;
    while (c < n) {
      if (!FEncoder.IsDark(r, c)) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < n && FEncoder.IsDark(r, c))
        ++c;
      FillClipped(canvas, x0 + start * m, y, x0 + c * m, y + m);
    }
  }
}

// Comments lie against the cell's outer edge, or against the symbol when
// taller than their space; they never cover the symbol.
void TQRCode::WriteComments(TCanvas& canvas, const TCommentExtents& e) const {
  const TSheetExtent sheet = SheetExtent();
  if (!FCommentUp.empty()) {
    const std::int64_t y = std::min(FCell.Y, FCell.Y + FSymbolSpaceUp - e.HeightUp);
    const std::int64_t x = FCell.X + CommentOffset(FCommentUpLoc, sheet.CellWidth, e.WidthUp);
    TextOutClipped(canvas, x, y, e.WidthUp, e.HeightUp, FCommentUp);
  }
  if (!FCommentDown.empty()) {
    const std::int64_t y = std::max(FCell.Y + FSymbolSpaceUp + SymbolHeight(),
                                    FCell.Y + sheet.CellHeight - e.HeightDown);
    const std::int64_t x = FCell.X + CommentOffset(FCommentDownLoc, sheet.CellWidth, e.WidthDown);
    TextOutClipped(canvas, x, y, e.WidthDown, e.HeightDown, FCommentDown);
  }
}

TCommentExtents TQRCode::MeasureComments(TCanvas& canvas) const {
  TCommentExtents e;
  if (!FCommentUp.empty()) {
    e.WidthUp = canvas.TextWidth(FCommentUp);
    e.HeightUp = canvas.TextHeight(FCommentUp);
  }
  if (!FCommentDown.empty()) {
    e.WidthDown = canvas.TextWidth(FCommentDown);
    e.HeightDown = canvas.TextHeight(FCommentDown);
  }
  return e;
}

void TQRCode::DrawSymbolBitmap() {
  if (!FEncoder.BuildSymbol())
    return;
  if (FSymbolDebug) {
    FSymbolDisped = true;
    return;
  }
  TBitmap& bitmap = Picture().Bitmap();
  TCanvas& canvas = bitmap.Canvas();
  const TCommentExtents extents = MeasureComments(canvas);

  const bool first = FPieceNo == 1;
  const TSheetExtent sheet = SheetExtent();
  if (FMatch && first) {
    // At the first piece the cell is the sheet origin; CheckSheetSize keeps these in 32 bits.
    SetWidth(Saturated32(sheet.Width + FCell.X));
    SetHeight(Saturated32(sheet.Height + FCell.Y));
    bitmap.SetSize(Width(), Height());
  }
  FDrawWidth = bitmap.Width();
  FDrawHeight = bitmap.Height();
  if (!FTransparent && first) {
    canvas.BrushColor = FBackColor;
    const std::int64_t left = FMatch ? 0 : FCell.X;
    const std::int64_t top = FMatch ? 0 : FCell.Y;
    FillClipped(canvas, left, top, sheet.Width + FCell.X, sheet.Height + FCell.Y);
  }
  canvas.BrushColor = FSymbolColor;
  FillDarkModules(canvas);
  canvas.BrushColor = FBackColor;
  WriteComments(canvas, extents);
  FSymbolDisped = true;
}

} // namespace qr
