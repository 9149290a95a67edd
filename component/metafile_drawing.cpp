// Drawing the pieces into one vector recording that spans the whole run.
#include "qrcode.h"

namespace qr {

void TQRCode::EndMetafileRecording() {
  FMetafileCanvas.reset();
}

void TQRCode::DrawSymbolMetafile() {
  const std::int32_t k = FPieceNo;
  if (!FEncoder.BuildSymbol()) {
    if (k > 1 && !FSymbolDebug)
      EndMetafileRecording(); // keeps the pieces drawn so far
    return;
  }
  if (FSymbolDebug) {
    FSymbolDisped = true;
    return;
  }
  if (k == 1) {
    // The cell is the sheet origin; CheckSheetSize keeps these in 32 bits.
    const TSheetExtent sheet = SheetExtent();
    SetWidth(Saturated32(sheet.Width + FCell.X));
    SetHeight(Saturated32(sheet.Height + FCell.Y));
    TMetafile& metafile = Picture().Metafile();
    metafile.SetSize(Width(), Height());
    FMetafileCanvas = metafile.Record();
    FMetafileCanvas->BrushColor = FBackColor;
    FMetafileCanvas->FillRect({0, 0, Width(), Height()});
  }
  FDrawWidth = Width();
  FDrawHeight = Height();
  TCanvas& canvas = *FMetafileCanvas;
  canvas.Font = FComFont; // a recording takes the font at each text
  DrawCell(canvas);
  if (k == Count()) {
    EndMetafileRecording();
    if (TMetafile* metafile = Picture().AsMetafile()) {
      metafile->SetSize(metafile->Width() + 1, metafile->Height());
      metafile->SetSize(metafile->Width(), metafile->Height() + 1);
    }
  }
  FSymbolDisped = true;
}

} // namespace qr
