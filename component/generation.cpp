// The generation driver: divides the data, checks the settings and the
// sheet, and has the sheet drawing (sheet_drawing.h) draw every piece into
// the picture, turned and mirrored as the properties say.
#include "qr_symbol.h"
#include "qrcode.h"
#include "sheet_drawing.h"

namespace qr {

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
  CheckSheetFits(SheetExtent(), {FSymbolLeft, FSymbolTop}, FMatch);
}

// With Match off, the sheet is placed so that, once turned by Angle, its box
// starts at the user's (SymbolLeft, SymbolTop).
TPoint64 TQRCode::DrawingOrigin() const {
  const TPoint64 at{FSymbolLeft, FSymbolTop};
  if (FMatch)
    return at;
  return TurnedSheetOrigin(SheetExtent(), at, FAngle, Width(), Height());
}

// ---- the run ------------------------------------------------------------------

void TQRCode::DrawPieces(TPoint64 origin) {
  std::int32_t drawn = 0;
  if (FSymbolDebug) {
    // Each piece is built and nothing is drawn.
    while (drawn < Count() && FEncoder.FillPiece(drawn + 1) && FEncoder.BuildSymbol())
      ++drawn;
  } else {
    drawn = DrawSheetPieces(origin);
  }
  FPieceNo = drawn + 1;
  FSymbolDisped = drawn == Count();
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
