// The generation driver: divides the data, lays the pieces out on a sheet of
// Column symbols per row, numbers the comments and has each piece drawn.
#include "qrcode.h"

namespace qr {

// ---- sheet geometry ----------------------------------------------------------

std::int32_t TQRCode::QuietZone() const { return 4 * FPxmag; }

std::int32_t TQRCode::SymbolWidth() const { return (FEncoder.Side() + 8) * FPxmag; }

std::int32_t TQRCode::SymbolWidthS() const { return SymbolWidth() + FSymbolSpaceLeft + FSymbolSpaceRight; }

std::int32_t TQRCode::SymbolHeightS() const { return SymbolHeight() + FSymbolSpaceUp + FSymbolSpaceDown; }

std::int32_t TQRCode::SymbolWidthA() const { return std::min(Column(), Count()) * SymbolWidthS(); }

std::int32_t TQRCode::SymbolHeightA() const {
  const std::int32_t rows = Count() / Column() + (Count() % Column() != 0 ? 1 : 0);
  return rows * SymbolHeightS();
}

// ---- the run ------------------------------------------------------------------

void TQRCode::PlaceCell(std::int32_t k, std::int32_t left0, std::int32_t top0) {
  FSymbolLeft = left0 + ((k - 1) % Column()) * SymbolWidthS();
  FSymbolTop = top0 + ((k - 1) / Column()) * SymbolHeightS();
}

void TQRCode::NumberComments(std::int32_t k, const std::string& up0, const std::string& down0) {
  if (Count() <= 1 || FNumbering == nbrNone || FNumbering > nbrIfVoid) return;
  const std::string n = std::to_string(k);
  auto numbered = [&](const std::string& c) -> std::string {
    if (c.empty()) return n;
    switch (FNumbering) {
      case nbrHead: return n + " " + c;
      case nbrTail: return c + " " + n;
      default: return c;
    }
  };
  FCommentUp = numbered(up0);
  FCommentDown = numbered(down0);
}

void TQRCode::DrawPieces() {
  const std::int32_t left0 = FSymbolLeft;
  const std::int32_t top0 = FSymbolTop;
  const std::string up0 = FCommentUp;
  const std::string down0 = FCommentDown;
  while (FEncoder.FPieceNo <= Count()) {
    const std::int32_t k = FEncoder.FPieceNo;
    FSymbolDisped = false;
    PlaceCell(k, left0, top0);
    NumberComments(k, up0, down0);
    if (!FEncoder.FillPiece(k)) {
      EndMetafileRecording();  // a piece too long for one symbol ends the run
      break;
    }
    if (FSymbolPicture == picBMP) {
      DrawSymbolBitmap();
    } else {
      DrawSymbolMetafile();
    }
    if (!FSymbolDisped) break;
    ++FEncoder.FPieceNo;
  }
  FCommentDown = down0;
  FCommentUp = up0;
}

void TQRCode::PaintSymbol() {
  if (!FSymbolEnabled) return;
  FSymbolDisped = false;
  FEncoder.DivideData();
  FEncoder.CheckParameters();
  FEncoder.FPieceNo = 1;
  DoPaintSymbol();

  TBitmap& bitmap = Picture().Bitmap();
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  if (bitmap.Empty()) bitmap.SetSize(Width(), Height());

  const std::int32_t userLeft = FSymbolLeft;
  const std::int32_t userTop = FSymbolTop;
  if (!FMatch) {
    // Place the sheet so that, once turned by Angle, its box starts at the user's origin.
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    switch (FAngle) {
      case 90:
        FSymbolLeft = userTop;
        FSymbolTop = w - userLeft - SymbolHeightA();
        break;
      case 180:
        FSymbolLeft = w - userLeft - SymbolWidthA();
        FSymbolTop = h - userTop - SymbolHeightA();
        break;
      case 270:
        FSymbolLeft = h - userTop - SymbolWidthA();
        FSymbolTop = userLeft;
        break;
      default: break;
    }
    UnrotatePicture();
  }

  const bool autoSize = AutoSize();
  const bool stretch = Stretch();
  SetAutoSize(false);
  SetStretch(false);
  TFont canvasFont;
  if (FSymbolPicture == picBMP) {
    TCanvas& canvas = Picture().Bitmap().Canvas();
    canvasFont = canvas.Font;
    canvas.Font = FComFont;
  }

  DrawPieces();

  FSymbolTop = userTop;
  FSymbolLeft = userLeft;
  if (FSymbolPicture == picBMP) {
    if (TBitmap* b = Picture().AsBitmap()) b->Canvas().Font = canvasFont;
  }
  SetStretch(stretch);
  SetAutoSize(autoSize);
  if (!FMatch || FSymbolDisped) RotatePicture(FAngle);
  DoPaintedSymbol();
  if (!FSymbolDisped && FClearOption && !FSymbolDebug) ClearSymbol();
}

void TQRCode::ClearSymbol() {
  FSymbolDisped = false;
  Picture().Clear();
  Invalidate();
}

}  // namespace qr
