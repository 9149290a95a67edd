// Drawing one piece into the bitmap picture: the sheet background at the
// first piece, then the piece's cell (symbol_drawing.h).
#include "qrcode.h"
#include "symbol_drawing.h"

namespace qr {

// The colours, the style and the comments the run draws the current piece in.
TModulePaint TQRCode::ModulePaint() const {
  return {FSymbolColor, FBackColor, &FDrawingStyle};
}

TCellComments TQRCode::CellComments() const {
  return {FCommentUp, FCommentDown, FCommentUpLoc, FCommentDownLoc};
}

void TQRCode::DrawCell(TCanvas& canvas) const {
  const TClippedCanvas clipped(canvas, FDrawWidth, FDrawHeight);
  const TSheetLayout layout = SheetLayout();
  const TCellComments comments = CellComments();
  const TCommentExtents extents = MeasureCellComments(canvas, comments);
  DrawModules(clipped, TEncoderModules(FEncoder), layout, FCell, ModulePaint());
  canvas.BrushColor = FBackColor;
  WriteCellComments(clipped, layout, FCell, comments, extents);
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
    TClippedCanvas(canvas, FDrawWidth, FDrawHeight)
        .Fill(left, top, sheet.Width + FCell.X, sheet.Height + FCell.Y);
  }
  DrawCell(canvas);
  FSymbolDisped = true;
}

} // namespace qr
