// TQRCode: a picture control that shows its Code as QR Code symbols.
//
// Almost every property write regenerates the picture at once (PaintSymbol),
// synchronously, before it returns. A write outside a property's range is
// ignored silently. Parameter errors found while regenerating raise
// EQRParameterError ("Illegal NAME : VALUE") out of the write.
//
// Where things live:
//   qrcode.cpp            construction and the property writes
//   generation.cpp        PaintSymbol, ClearSymbol, sheet geometry
//   bitmap_drawing.cpp    the bitmap or metafile picture as a sheet target
//   sheet_layout.h        the sheet's geometry as a value (TSheetLayout)
//   sheet_drawing.h       the whole sheet drawn from a plan and the pieces
//   symbol_drawing.h      a cell's modules and comments on a canvas
//   rotation.cpp          RotatePicture, MirrorPicture, SetAngle
//   pbm_output.cpp        the PBM text (pbm_text.h)
//   clipboard.cpp         copy, paste and the clipboard watch
//   stored_settings.cpp   writing and reading the stored settings
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard.h"
#include "drawing_style.h"
#include "graphics.h"
#include "image.h"
#include "qr_encoder.h"
#include "symbol_drawing.h"

namespace qr {

enum TPictures : std::uint8_t { picBMP, picEMF, picWMF };

class TQRCode;
struct TSheetPlan; // sheet_drawing.h

// An event handler; the name is what the stored settings record for it.
template <typename... Args> struct TEvent {
  std::string Name;
  std::function<void(TQRCode& sender, Args...)> Call;
  explicit operator bool() const { return static_cast<bool>(Call); }
};
// Watch is true only while the component applies text it took from the clipboard itself.
using TNotifyWatchEvent = TEvent<bool>;
using TNotifyEvent = TEvent<>;

using TStringList = std::vector<std::string>;

class TQRCode : public TImage {
public:
  // Without a clipboard, CopyToClipboard and PasteFromClipboard raise
  // std::logic_error and ClipWatch watches nothing.
  explicit TQRCode(TGraphicsFactory& graphics, TClipboard* clipboard = nullptr);
  ~TQRCode() override;

  // ---- data ---------------------------------------------------------------
  const std::string& Code() const { return FEncoder.Code(); }
  void SetCode(const std::string& value);
  std::int32_t Len() const { return FEncoder.Len(); }
  bool Binary() const { return FEncoder.Binary(); }
  bool BinaryOperation() const { return FEncoder.BinaryOperation(); }
  void SetBinaryOperation(bool value);
  TCharset Charset() const { return FCharset; }
  void SetCharset(TCharset value);
  TQRMode Mode() const { return FEncoder.Mode(); }
  void SetMode(TQRMode value);
  std::int32_t Count() const { return FEncoder.Count(); }
  void SetCount(std::int32_t value);
  std::int32_t Column() const { return FEncoder.Column(); }
  void SetColumn(std::int32_t value);
  std::int32_t Parity() const { return FEncoder.Parity(); }

  // ---- comments -----------------------------------------------------------
  TNumbering Numbering() const { return FNumbering; }
  void SetNumbering(TNumbering value);
  const std::string& CommentUp() const { return FCommentUp; }
  void SetCommentUp(const std::string& value);
  TLocation CommentUpLoc() const { return FCommentUpLoc; }
  void SetCommentUpLoc(TLocation value);
  const std::string& CommentDown() const { return FCommentDown; }
  void SetCommentDown(const std::string& value);
  TLocation CommentDownLoc() const { return FCommentDownLoc; }
  void SetCommentDownLoc(TLocation value);

  // ---- sheet geometry (pixels) ---------------------------------------------
  // The size properties below report these values, saturated to 32 bits; a
  // regeneration refuses a sheet whose sizes do not fit (EQRSheetSizeError).
  // The sheet the properties lay out, with the symbol's current size.
  TSheetLayout SheetLayout() const;
  TSheetExtent SheetExtent() const;
  std::int32_t QuietZone() const;
  std::int32_t SymbolWidth() const;
  std::int32_t SymbolHeight() const { return SymbolWidth(); }
  std::int32_t SymbolWidthS() const;
  std::int32_t SymbolHeightS() const;
  std::int32_t SymbolWidthA() const;
  std::int32_t SymbolHeightA() const;
  std::int32_t SymbolLeft() const { return FSymbolLeft; }
  void SetSymbolLeft(std::int32_t value);
  std::int32_t SymbolTop() const { return FSymbolTop; }
  void SetSymbolTop(std::int32_t value);
  std::int32_t SymbolSpaceUp() const { return FSymbolSpaceUp; }
  void SetSymbolSpaceUp(std::int32_t value);
  std::int32_t SymbolSpaceDown() const { return FSymbolSpaceDown; }
  void SetSymbolSpaceDown(std::int32_t value);
  std::int32_t SymbolSpaceLeft() const { return FSymbolSpaceLeft; }
  void SetSymbolSpaceLeft(std::int32_t value);
  std::int32_t SymbolSpaceRight() const { return FSymbolSpaceRight; }
  void SetSymbolSpaceRight(std::int32_t value);

  // ---- symbol -------------------------------------------------------------
  // Each write below takes only the values given with it; any other is
  // ignored silently: nothing changes, nothing is drawn, nothing is raised.
  // Version 1..40.
  std::int32_t Version() const { return FEncoder.Version(); }
  void SetVersion(std::int32_t value);
  // Emode -1 (automatic) or a mode 0..3 (numeric, alphanumeric, byte, Kanji).
  std::int32_t Emode() const { return FEncoder.Emode(); }
  void SetEmode(std::int32_t value);
  std::int32_t EmodeR() const { return FEncoder.EmodeR(); }
  // How automatic mode divides a piece into segments: sgRule, the look-ahead
  // rule (initial value), or sgOptimal, the fewest bits for the version.
  TSegmentation Segmentation() const { return FEncoder.Segmentation(); }
  void SetSegmentation(TSegmentation value);
  // Eclevel 0..3: qr::EclevelL, EclevelM, EclevelQ or EclevelH (qr_symbol.h).
  std::int32_t Eclevel() const { return FEncoder.Eclevel(); }
  void SetEclevel(std::int32_t value);
  // Masktype -1 (the lowest penalty) or a pattern 0..7.
  std::int32_t Masktype() const { return FEncoder.Masktype(); }
  void SetMasktype(std::int32_t value);
  std::int32_t MasktypeR() const { return FEncoder.MasktypeR(); }
  std::int32_t Capacity() const { return FEncoder.Capacity(); }
  // Pixels per module, MinPxmag..MaxPxmag; other values are ignored.
  std::int32_t Pxmag() const { return FPxmag; }
  void SetPxmag(std::int32_t value);
  static constexpr std::int32_t MinPxmag = qr::MinPxmag, MaxPxmag = qr::MaxPxmag;
  // Angle 0, 90, 180 or 270 only.
  std::int32_t Angle() const { return FAngle; }
  void SetAngle(std::int32_t value);
  bool Reverse() const { return FReverse; }
  void SetReverse(bool value);

  // Rebuilds the PBM text of every piece of the last division.
  const TStringList& PBM();
  // The same text, line by line (without line ends), to sink; stops early
  // when sink returns false. Nothing is collected, so any size streams.
  void WritePBM(const std::function<bool(std::string_view line)>& sink);
  // Builds each piece of the last division in turn and calls built(k) with
  // the symbol in Encoder()'s module matrix; stops at a piece that cannot
  // be built or when built returns false. Returns the pieces built. Inside a
  // regeneration (from an event handler) the run's piece state is kept.
  std::int32_t ForEachSymbol(const std::function<bool(std::int32_t k)>& built);

  // ---- drawing ------------------------------------------------------------
  bool Match() const { return FMatch; }
  void SetMatch(bool value);
  const TFont& ComFont() const { return FComFont; }
  void SetComFont(const TFont* value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TColor SymbolColor() const { return FSymbolColor; }
  void SetSymbolColor(TColor value);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor value);
  // Shapes, the finder patterns' colour and a logo (square modules and no
  // logo by default); the symbol stays as made.
  const TDrawingStyle& DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(const TDrawingStyle& value);
  TPictures SymbolPicture() const { return FSymbolPicture; }
  void SetSymbolPicture(TPictures value);
  bool SymbolEnabled() const { return FSymbolEnabled; }
  void SetSymbolEnabled(bool value);
  bool SymbolDebug() const { return FSymbolDebug; }
  void SetSymbolDebug(bool value) { FSymbolDebug = value; }
  bool SymbolDisped() const { return FSymbolDisped; }
  bool ClearOption() const { return FClearOption; }
  void SetClearOption(bool value);
  bool ClipWatch() const { return FClipWatch; }
  // On: every later change of the clipboard's text becomes Code, with Watch
  // true in the four watch events; what is there already is not taken.
  void SetClipWatch(bool value);

  // ---- events -------------------------------------------------------------
  const TNotifyWatchEvent& OnChangeCode() const { return FOnChangeCode; }
  void SetOnChangeCode(TNotifyWatchEvent value) { FOnChangeCode = std::move(value); }
  const TNotifyWatchEvent& OnPaintSymbol() const { return FOnPaintSymbol; }
  void SetOnPaintSymbol(TNotifyWatchEvent value) { FOnPaintSymbol = std::move(value); }
  const TNotifyWatchEvent& OnPaintedSymbol() const { return FOnPaintedSymbol; }
  void SetOnPaintedSymbol(TNotifyWatchEvent value) { FOnPaintedSymbol = std::move(value); }
  const TNotifyWatchEvent& OnChangedCode() const { return FOnChangedCode; }
  void SetOnChangedCode(TNotifyWatchEvent value) { FOnChangedCode = std::move(value); }
  const TNotifyEvent& OnClipboardChange() const { return FOnClipboardChange; }
  // The watch runs while ClipWatch is on and this handler is assigned.
  void SetOnClipboardChange(TNotifyEvent value);

  // ---- operations ---------------------------------------------------------
  virtual void PaintSymbol();
  virtual void ClearSymbol();
  virtual void CopyToClipboard();
  virtual void PasteFromClipboard();
  virtual void RefreshSymbol() { PaintSymbol(); }
  // The handler OnClipboardChange starts with: pastes the clipboard's text.
  void ClipboardChanged(TQRCode& sender);

  // The encoder, read-only: the last symbol built stays in its module matrix.
  const TQREncoder& Encoder() const { return FEncoder; }
  // The piece the last run, PBM pass or Prepare stopped at (Count + 1 when none).
  std::int32_t PieceNo() const { return FPieceNo; }
  // What a regeneration does before it draws, for a caller that draws each
  // symbol itself (ForEachSymbol): divides Code, checks the settings
  // (EQRParameterError) and the sheet (EQRSheetSizeError), and encodes each
  // piece's data to learn whether it fits Version. SymbolDisped and PieceNo
  // then say what a regeneration would; nothing is built or drawn, no event
  // fires, and MasktypeR and the module matrix are not those of the pieces.
  // Returns SymbolDisped.
  bool Prepare();
  // Whether every piece of the last division fits a symbol of version at the
  // current level and mode; nothing is drawn and no setting changes.
  bool AllPiecesFit(std::int32_t version) { return FEncoder.AllPiecesFit(version); }
  // The same for another level, mode and division as well.
  bool AllPiecesFit(const TSymbolChoice& choice) { return FEncoder.AllPiecesFit(choice); }
  // The smallest version in which every piece of the last division fits at
  // the current level and mode; 0 when even version 40 does not hold them.
  std::int32_t SmallestVersion() { return FEncoder.SmallestVersion(); }

protected:
  // Descendants may reach the encoder's state, as the built-in steps do.
  TQREncoder FEncoder;

  virtual void DoChangeCode();
  virtual void DoPaintSymbol();
  virtual void DoPaintedSymbol();
  virtual void DoChangedCode();
  virtual void DoClipboardChange();

  // Set by turning the watch on: the notification of joining is skipped.
  bool FSkipNextChange = false;

private:
  void StoreAndPaint(std::int32_t& field, std::int32_t value);
  // generation.cpp
  void CheckSheetSize() const;
  void DivideAndCheck();
  TPoint64 DrawingOrigin() const;
  void DrawPieces(TPoint64 origin);
  // bitmap_drawing.cpp
  TSheetPlan SheetPlan() const;
  std::int32_t DrawSheetPieces(TPoint64 origin);
  // rotation.cpp
  void RotatePicture(std::int32_t angle);
  void UnrotatePicture();
  void TurnPicture(std::int32_t angle);
  void MirrorPicture();
  // pbm_output.cpp
  void MakePBM();
  // clipboard.cpp
  TClipboard& Clipboard() const;
  void UpdateClipboardViewer();
  void ClipboardNotification();

  TCharset FCharset = chsShiftJIS;
  TNumbering FNumbering = nbrIfVoid;
  std::string FCommentUp;
  TLocation FCommentUpLoc = locLeft;
  std::string FCommentDown;
  TLocation FCommentDownLoc = locLeft;
  std::int32_t FSymbolLeft = 0;
  std::int32_t FSymbolTop = 0;
  std::int32_t FSymbolSpaceUp = 0;
  std::int32_t FSymbolSpaceDown = 0;
  std::int32_t FSymbolSpaceLeft = 0;
  std::int32_t FSymbolSpaceRight = 0;
  std::int32_t FPxmag = 1;
  std::int32_t FAngle = 0;
  bool FReverse = false;
  TStringList FPBM;
  bool FMatch = false;
  TFont FComFont;
  bool FTransparent = false;
  TColor FSymbolColor = clBlack;
  TColor FBackColor = clWhite;
  TDrawingStyle FDrawingStyle;
  TPictures FSymbolPicture = picBMP;
  bool FSymbolEnabled = true;
  bool FSymbolDebug = false;
  bool FSymbolDisped = false;
  bool FClearOption = false;
  bool FClipWatch = false;
  bool FWatch = false;
  bool FInRun = false; // a regeneration is drawing its pieces
  // The piece a run or a pass over the pieces is at.
  std::int32_t FPieceNo = 1;
  TNotifyWatchEvent FOnChangeCode;
  TNotifyWatchEvent FOnPaintSymbol;
  TNotifyWatchEvent FOnPaintedSymbol;
  TNotifyWatchEvent FOnChangedCode;
  TNotifyEvent FOnClipboardChange;
  TClipboard* FClipboard = nullptr;
  std::unique_ptr<TClipboardWatch> FClipWatcher;
  bool FInViewerChain = false;
};

} // namespace qr
