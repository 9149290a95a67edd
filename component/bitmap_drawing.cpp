// Drawing one piece into the bitmap picture: the sheet background at the
// first piece, dark modules as horizontal runs, then the comments.
#include <algorithm>

#include "qrcode.h"

namespace qr {
namespace {

// Horizontal offset of a comment of width tw inside a cell of width cell.
int CommentOffset(TLocation loc, int cell, int tw) {
  int dx = 0;
  if (loc == locCenter) dx = (cell - tw) / 2;
  if (loc == locRight) dx = cell - tw;
  return std::max(dx, 0);
}

}  // namespace

// One rectangle per maximal run of dark modules in a row.
void TQRCode::FillDarkModules(TCanvas& canvas) const {
  const int m = FPxmag;
  const int n = FEncoder.Side();
  const int x0 = FSymbolLeft + FSymbolSpaceLeft + 4 * m;
  const int y0 = FSymbolTop + FSymbolSpaceUp + 4 * m;
  for (int r = 0; r < n; ++r) {
    const int y = y0 + r * m;
    int c = 0;
    while (c < n) {
      if (!FEncoder.IsDark(r, c)) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < n && FEncoder.IsDark(r, c)) ++c;
      canvas.FillRect({x0 + start * m, y, x0 + c * m, y + m});
    }
  }
}

// Comments lie against the cell's outer edge, or against the symbol when
// taller than their space; they never cover the symbol.
void TQRCode::WriteComments(TCanvas& canvas, const TCommentExtents& e) const {
  if (!FCommentUp.empty()) {
    const int y = std::min(FSymbolTop, FSymbolTop + FSymbolSpaceUp - e.HeightUp);
    canvas.TextOut(FSymbolLeft + CommentOffset(FCommentUpLoc, SymbolWidthS(), e.WidthUp), y, FCommentUp);
  }
  if (!FCommentDown.empty()) {
    const int y = std::max(FSymbolTop + FSymbolSpaceUp + SymbolHeight(), FSymbolTop + SymbolHeightS() - e.HeightDown);
    canvas.TextOut(FSymbolLeft + CommentOffset(FCommentDownLoc, SymbolWidthS(), e.WidthDown), y, FCommentDown);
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
  if (!FEncoder.BuildSymbol()) return;
  if (FSymbolDebug) {
    FSymbolDisped = true;
    return;
  }
  TBitmap& bitmap = Picture().Bitmap();
  TCanvas& canvas = bitmap.Canvas();
  const TCommentExtents extents = MeasureComments(canvas);

  const bool first = FEncoder.FPieceNo == 1;
  if (FMatch && first) {
    SetWidth(SymbolWidthA() + FSymbolLeft);
    SetHeight(SymbolHeightA() + FSymbolTop);
    bitmap.SetSize(Width(), Height());
  }
  if (!FTransparent && first) {
    canvas.BrushColor = FBackColor;
    const int left = FMatch ? 0 : FSymbolLeft;
    const int top = FMatch ? 0 : FSymbolTop;
    canvas.FillRect({left, top, SymbolWidthA() + FSymbolLeft, SymbolHeightA() + FSymbolTop});
  }
  canvas.BrushColor = FSymbolColor;
  FillDarkModules(canvas);
  canvas.BrushColor = FBackColor;
  WriteComments(canvas, extents);
  FSymbolDisped = true;
}

}  // namespace qr
