// The generation driver: divides the data, lays the pieces out on a sheet of
// Column symbols per row, numbers the comments and has each piece drawn.
//
// Sheet positions are worked out in 64 bits: the origin and the spaces take
// any 32-bit value, and a cell's place is a product of them with the piece's
// row or column. What lies outside the picture is not drawn.
#include <algorithm>
#include <limits>

#include "comment_numbering.h"
#include "qr_symbol.h"
#include "qrcode.h"

namespace qr {
namespace {

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();

bool Fits32(std::int64_t v) {
  return v >= Int32Min && v <= Int32Max;
}

} // namespace

// ---- sheet geometry ----------------------------------------------------------

TSheetLayout TQRCode::SheetLayout() const {
  TSheetLayout layout;
  layout.Side = FEncoder.Side();
  layout.Pxmag = FPxmag;
  layout.Count = Count();
  layout.Column = Column();
  layout.SpaceUp = FSymbolSpaceUp;
  layout.SpaceDown = FSymbolSpaceDown;
  layout.SpaceLeft = FSymbolSpaceLeft;
  layout.SpaceRight = FSymbolSpaceRight;
  return layout;
}

TSheetExtent TQRCode::SheetExtent() const {
  return SheetExtentOf(SheetLayout());
}

std::int32_t TQRCode::QuietZone() const {
  return QuietZoneModules * FPxmag;
}

std::int32_t TQRCode::SymbolWidth() const {
  return Saturated32(SymbolPixels(SheetLayout()));
}

std::int32_t TQRCode::SymbolWidthS() const {
  return Saturated32(SheetExtent().CellWidth);
}

std::int32_t TQRCode::SymbolHeightS() const {
  return Saturated32(SheetExtent().CellHeight);
}

std::int32_t TQRCode::SymbolWidthA() const {
  return Saturated32(SheetExtent().Width);
}

std::int32_t TQRCode::SymbolHeightA() const {
  return Saturated32(SheetExtent().Height);
}

// A sheet whose sizes do not fit the 32-bit size properties, or which a
// picture sized to it (Match) could not hold, is refused before anything is drawn.
void TQRCode::CheckSheetSize() const {
  const TSheetExtent e = SheetExtent();
  const bool fits =
      Fits32(e.CellWidth) && Fits32(e.CellHeight) && Fits32(e.Width) && Fits32(e.Height);
  const bool matchFits =
      !FMatch || (Fits32(e.Width + FSymbolLeft) && Fits32(e.Height + FSymbolTop));
  if (fits && matchFits)
    return;
  throw EQRSheetSizeError("the sheet of " + std::to_string(e.Width) + " x " +
                          std::to_string(e.Height) + " pixels (cells of " +
                          std::to_string(e.CellWidth) + " x " + std::to_string(e.CellHeight) +
                          ") at (" + std::to_string(FSymbolLeft) + ", " +
                          std::to_string(FSymbolTop) + ") is too large for a picture");
}

// With Match off, the sheet is placed so that, once turned by Angle, its box
// starts at the user's (SymbolLeft, SymbolTop).
TPoint64 TQRCode::DrawingOrigin() const {
  const std::int64_t left = FSymbolLeft;
  const std::int64_t top = FSymbolTop;
  if (FMatch)
    return {left, top};
  const TSheetExtent e = SheetExtent();
  const std::int64_t w = Width();
  const std::int64_t h = Height();
  switch (FAngle) {
  case 90:
    return {top, w - left - e.Height};
  case 180:
    return {w - left - e.Width, h - top - e.Height};
  case 270:
    return {h - top - e.Width, left};
  default:
    return {left, top};
  }
}

// ---- the run ------------------------------------------------------------------

void TQRCode::PlaceCell(std::int32_t k, TPoint64 origin) {
  FCell = CellCorner(SheetLayout(), origin, k);
  FSymbolLeft = Saturated32(FCell.X);
  FSymbolTop = Saturated32(FCell.Y);
}

void TQRCode::NumberComments(std::int32_t k, const std::string& up0, const std::string& down0) {
  FCommentUp = NumberedComment(FNumbering, Count(), k, up0);
  FCommentDown = NumberedComment(FNumbering, Count(), k, down0);
}

void TQRCode::DrawPieces(TPoint64 origin) {
  const std::string up0 = FCommentUp;
  const std::string down0 = FCommentDown;
  while (FPieceNo <= Count()) {
    const std::int32_t k = FPieceNo;
    FSymbolDisped = false;
    PlaceCell(k, origin);
    NumberComments(k, up0, down0);
    if (!FEncoder.FillPiece(k)) {
      EndMetafileRecording(); // a piece too long for one symbol ends the run
      break;
    }
    if (FSymbolPicture == picBMP) {
      DrawSymbolBitmap();
    } else {
      DrawSymbolMetafile();
    }
    if (!FSymbolDisped)
      break;
    ++FPieceNo;
  }
  FCommentDown = down0;
  FCommentUp = up0;
}

namespace {

// Marks a run under way, from its first event to its last, on every path.
class TRunFlag {
public:
  explicit TRunFlag(bool& inRun) : FInRun(inRun), FWas(inRun) { FInRun = true; }
  ~TRunFlag() { FInRun = FWas; }
  TRunFlag(const TRunFlag&) = delete;
  TRunFlag& operator=(const TRunFlag&) = delete;

private:
  bool& FInRun;
  bool FWas;
};

// Restores what a run changes for its own drawing on every path, an
// exception included: the user's origin and the canvas font.
class TRunState {
public:
  TRunState(TQRCode& code, std::int32_t& left, std::int32_t& top)
      : FCode(code), FLeft(left), FTop(top), FUserLeft(left), FUserTop(top) {}
  ~TRunState() {
    FTop = FUserTop;
    FLeft = FUserLeft;
    if (FFontSaved) {
      if (TBitmap* b = FCode.Picture().AsBitmap())
        b->Canvas().Font = FCanvasFont;
    }
  }
  TRunState(const TRunState&) = delete;
  TRunState& operator=(const TRunState&) = delete;

  void UseFont(const TFont& font) {
    TCanvas& canvas = FCode.Picture().Bitmap().Canvas();
    FCanvasFont = canvas.Font;
    FFontSaved = true;
    canvas.Font = font;
  }

private:
  TQRCode& FCode;
  std::int32_t& FLeft;
  std::int32_t& FTop;
  std::int32_t FUserLeft, FUserTop;
  TFont FCanvasFont;
  bool FFontSaved = false;
};

} // namespace

void TQRCode::PaintSymbol() {
  if (!FSymbolEnabled)
    return;
  DivideAndCheck();
  FPieceNo = 1;
  const TRunFlag inRun(FInRun);
  DoPaintSymbol();

  TBitmap& bitmap = Picture().Bitmap();
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  if (bitmap.Empty())
    bitmap.SetSize(Width(), Height());

  {
    TRunState run(*this, FSymbolLeft, FSymbolTop);
    const TPoint64 origin = DrawingOrigin();
    if (!FMatch)
      UnrotatePicture();
    const TFixedSizing sizing(*this);
    if (FSymbolPicture == picBMP)
      run.UseFont(FComFont);
    DrawPieces(origin);
  }
  if (!FMatch || FSymbolDisped)
    RotatePicture(FAngle);
  DoPaintedSymbol();
  if (!FSymbolDisped && FClearOption && !FSymbolDebug)
    ClearSymbol();
}

void TQRCode::ClearSymbol() {
  FSymbolDisped = false;
  Picture().Clear();
  Invalidate();
}

// What every run starts with, drawing or not: nothing shown yet, the data
// divided, and the settings and the sheet checked.
void TQRCode::DivideAndCheck() {
  FSymbolDisped = false;
  FEncoder.DivideData();
  FEncoder.CheckParameters();
  CheckSheetSize();
}

bool TQRCode::Prepare() {
  DivideAndCheck();
  for (FPieceNo = 1; FPieceNo <= Count(); ++FPieceNo) {
    if (!FEncoder.FillPiece(FPieceNo) || !FEncoder.DataFits())
      return false;
  }
  FSymbolDisped = true;
  return true;
}

} // namespace qr
