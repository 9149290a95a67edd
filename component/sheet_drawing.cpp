// The sheet drawing (sheet_drawing.h).
//
// Sheet positions are worked out in 64 bits: the origin and the spaces take
// any 32-bit value, and a cell's place is a product of them with the piece's
// row or column. What lies outside the picture is not drawn.
#include "sheet_drawing.h"

#include <limits>
#include <optional>
#include <string>

#include "comment_numbering.h"

namespace qr {
namespace {

bool Fits32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

const TModuleSource* TEncoderPieces::Build(std::int32_t k) {
  if (!FEncoder.FillPiece(k) || !FEncoder.BuildSymbol())
    return nullptr;
  return &FModules;
}

// The cell's corner is the sheet origin at the first piece.
TClippedCanvas TBitmapSheet::Begin(const TSheetExtent& sheet, TPoint64 origin) {
  if (FSizedToFit) {
    // CheckSheetFits keeps these in 32 bits.
    Resize(Saturated32(sheet.Width + origin.X), Saturated32(sheet.Height + origin.Y));
  }
  const TClippedCanvas canvas(FBitmap.Canvas(), FBitmap.Width(), FBitmap.Height());
  if (!FTransparent) {
    canvas.Canvas().BrushColor = FBack;
    const std::int64_t left = FSizedToFit ? 0 : origin.X;
    const std::int64_t top = FSizedToFit ? 0 : origin.Y;
    canvas.Fill(left, top, sheet.Width + origin.X, sheet.Height + origin.Y);
  }
  return canvas;
}

TClippedCanvas TMetafileSheet::Begin(const TSheetExtent& sheet, TPoint64 origin) {
  // CheckSheetFits keeps these in 32 bits.
  FMetafile = &Open(Saturated32(sheet.Width + origin.X), Saturated32(sheet.Height + origin.Y));
  FRecording = FMetafile->Record();
  FRecording->BrushColor = FBack;
  FRecording->FillRect({0, 0, FMetafile->Width(), FMetafile->Height()});
  return {*FRecording, FMetafile->Width(), FMetafile->Height()};
}

void TMetafileSheet::End(bool complete) {
  FRecording.reset();
  if (!complete || FMetafile == nullptr)
    return; // keeps the pieces drawn so far
  FMetafile->SetSize(FMetafile->Width() + 1, FMetafile->Height());
  FMetafile->SetSize(FMetafile->Width(), FMetafile->Height() + 1);
}

std::int32_t
ForEachPiece(TSheetPieces& pieces, std::int32_t count,
             const std::function<bool(std::int32_t k, const TModuleSource& modules)>& built) {
  std::int32_t made = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    const TModuleSource* modules = pieces.Build(k);
    if (modules == nullptr)
      break;
    ++made;
    if (!built(k, *modules))
      break;
  }
  return made;
}

std::int32_t DrawSheet(const TSheetPlan& plan, TSheetPieces& pieces, TSheetTarget& target,
                       TPoint64 origin) {
  const TSheetExtent sheet = SheetExtentOf(plan.Layout);
  std::optional<TClippedCanvas> canvas;
  const std::int32_t drawn =
      ForEachPiece(pieces, plan.Layout.Count, [&](std::int32_t k, const TModuleSource& modules) {
        if (!canvas)
          canvas.emplace(target.Begin(sheet, origin));
        DrawSheetCell(plan, modules, *canvas, CellCorner(plan.Layout, origin, k), k);
        return true;
      });
  // A piece too long for one symbol ends the sheet.
  target.End(drawn == plan.Layout.Count);
  return drawn;
}

void DrawSheetCell(const TSheetPlan& plan, const TModuleSource& modules,
                   const TClippedCanvas& canvas, TPoint64 cell, std::int32_t k) {
  TCanvas& c = canvas.Canvas();
  c.Font = plan.Font; // a recording takes the font at each text
  const std::int32_t count = plan.Layout.Count;
  const TCellComments comments{NumberedComment(plan.Numbering, count, k, plan.Comments.Up),
                               NumberedComment(plan.Numbering, count, k, plan.Comments.Down),
                               plan.Comments.UpLoc, plan.Comments.DownLoc};
  const TCommentExtents extents = MeasureCellComments(c, comments);
  DrawModules(canvas, modules, plan.Layout, cell, {plan.SymbolColor, plan.BackColor, &plan.Style});
  c.BrushColor = plan.BackColor;
  WriteCellComments(canvas, plan.Layout, cell, comments, extents);
}

TPoint64 TurnedSheetOrigin(const TSheetExtent& sheet, TPoint64 at, std::int32_t angle,
                           std::int64_t width, std::int64_t height) {
  switch (angle) {
  case 90:
    return {at.Y, width - at.X - sheet.Height};
  case 180:
    return {width - at.X - sheet.Width, height - at.Y - sheet.Height};
  case 270:
    return {height - at.Y - sheet.Width, at.X};
  default:
    return at;
  }
}

void CheckSheetFits(const TSheetExtent& e, TPoint64 at, bool sizedToFit) {
  const bool fits =
      Fits32(e.CellWidth) && Fits32(e.CellHeight) && Fits32(e.Width) && Fits32(e.Height);
  const bool fitted = !sizedToFit || (Fits32(e.Width + at.X) && Fits32(e.Height + at.Y));
  if (fits && fitted)
    return;
  throw EQRSheetSizeError("the sheet of " + std::to_string(e.Width) + " x " +
                          std::to_string(e.Height) + " pixels (cells of " +
                          std::to_string(e.CellWidth) + " x " + std::to_string(e.CellHeight) +
                          ") at (" + std::to_string(at.X) + ", " + std::to_string(at.Y) +
                          ") is too large for a picture");
}

} // namespace qr
