// Construction and the property writes of TQRCode.
#include "qrcode.h"

namespace qr {
namespace {

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) {
  return v >= low && v <= high;
}

} // namespace

TQRCode::TQRCode(TGraphicsFactory& graphics, TClipboard* clipboard)
    : TImage(graphics), FClipboard(clipboard) {
  // Every property starts at its initial value through the member
  // initialisers; the encoder fills its version tables in its own constructor.
  // Nothing is drawn until the first write that regenerates.
  SetOnClipboardChange({"ClipboardChanged", [this](TQRCode& sender) { ClipboardChanged(sender); }});
}

TQRCode::~TQRCode() {
  // The destructor body runs before the members are destroyed, so the watch is turned off while
  // they are still usable.
  SetClipWatch(false);
}

// ---- data --------------------------------------------------------------------

void TQRCode::SetCode(const std::string& value) {
  DoChangeCode(); // the handler still sees the old Code
  FEncoder.SetCode(value);
  FEncoder.LoadCode();
  PaintSymbol();
  // Reached only when PaintSymbol returns normally: a parameter error raised there leaves the new
  // Code in place and skips this event.
  DoChangedCode();
}

void TQRCode::SetBinaryOperation(bool value) {
  FEncoder.SetBinaryOperation(value);
  FEncoder.LoadCode(); // may switch BinaryOperation off again
  PaintSymbol();
}

void TQRCode::SetCharset(TCharset value) {
  // The enum could carry a value beyond its last name through a cast; such a value is ignored
  // before anything is stored.
  if (value > chsUTF8)
    return;
  FCharset = value;
  // Only UTF-8 is announced by an ECI; choosing another charset takes an earlier one away again.
  FEncoder.SetEci(value == chsUTF8 ? EciUtf8 : NoEci);
  PaintSymbol();
}

void TQRCode::SetMode(TQRMode value) {
  if (value > qrPlus)
    return;
  // The count is brought into the new mode's range before the mode is set, so the one repaint sees
  // a matching pair. Going from single to connect turns a count of 1 into 2, a count already in
  // range is kept, and a larger one is cut to the mode's limit.
  const std::int32_t count = Count();
  switch (value) {
  case qrSingle:
    FEncoder.SetCount(1);
    break;
  case qrConnect:
    FEncoder.SetCount(std::clamp(count, 2, MaxConnectCount));
    break;
  case qrPlus:
    FEncoder.SetCount(std::clamp(count, 2, MaxCount));
    break;
  }
  FEncoder.SetMode(value);
  PaintSymbol();
}

void TQRCode::SetCount(std::int32_t value) {
  if (!InRange(value, 1, MaxCount))
    return;
  FEncoder.SetCount(value);
  PaintSymbol();
}

void TQRCode::SetColumn(std::int32_t value) {
  if (!InRange(value, 1, MaxColumn))
    return;
  FEncoder.SetColumn(value);
  PaintSymbol();
}

// ---- comments ------------------------------------------------------------------

void TQRCode::SetNumbering(TNumbering value) {
  if (value > nbrIfVoid)
    return;
  FNumbering = value;
  // With a single symbol the new value is only stored, and it takes effect at a later
  // regeneration.
  if (Count() > 1)
    PaintSymbol();
}

void TQRCode::SetCommentUp(const std::string& value) {
  FCommentUp = value;
  PaintSymbol();
}

void TQRCode::SetCommentUpLoc(TLocation value) {
  FCommentUpLoc = value;
  // The place of an empty comment does not show, so the value is kept for when a text is set.
  // Setting the text itself repaints even when it becomes empty, since the old text must go.
  if (!FCommentUp.empty())
    PaintSymbol();
}

void TQRCode::SetCommentDown(const std::string& value) {
  FCommentDown = value;
  PaintSymbol();
}

void TQRCode::SetCommentDownLoc(TLocation value) {
  FCommentDownLoc = value;
  if (!FCommentDown.empty())
    PaintSymbol();
}

// ---- sheet geometry --------------------------------------------------------------

// Any value is accepted: the sheet origin and the spaces are plain pixel counts.
void TQRCode::StoreAndPaint(std::int32_t& field, std::int32_t value) {
  // The field comes by reference, so the six geometry writes share this one path. The value is
  // stored before painting and stays stored if the regeneration raises an error.
  field = value;
  PaintSymbol();
}

void TQRCode::SetSymbolLeft(std::int32_t value) {
  StoreAndPaint(FSymbolLeft, value);
}

void TQRCode::SetSymbolTop(std::int32_t value) {
  StoreAndPaint(FSymbolTop, value);
}

void TQRCode::SetSymbolSpaceUp(std::int32_t value) {
  StoreAndPaint(FSymbolSpaceUp, value);
}

void TQRCode::SetSymbolSpaceDown(std::int32_t value) {
  StoreAndPaint(FSymbolSpaceDown, value);
}

void TQRCode::SetSymbolSpaceLeft(std::int32_t value) {
  StoreAndPaint(FSymbolSpaceLeft, value);
}

void TQRCode::SetSymbolSpaceRight(std::int32_t value) {
  StoreAndPaint(FSymbolSpaceRight, value);
}

// ---- symbol ------------------------------------------------------------------------

void TQRCode::SetVersion(std::int32_t value) {
  if (!InRange(value, MinVersion, MaxVersion))
    return;
  FEncoder.SetVersion(value);
  PaintSymbol();
}

void TQRCode::SetEmode(std::int32_t value) {
  if (!InRange(value, -1, 3))
    return;
  FEncoder.SetEmode(value); // EmodeR too, until a symbol is built
  PaintSymbol();
}

void TQRCode::SetSegmentation(TSegmentation value) {
  if (value != sgRule && value != sgOptimal)
    return;
  FEncoder.SetSegmentation(value);
  PaintSymbol();
}

void TQRCode::SetEclevel(std::int32_t value) {
  if (!InRange(value, 0, 3))
    return;
  FEncoder.SetEclevel(value);
  PaintSymbol();
}

void TQRCode::SetMasktype(std::int32_t value) {
  if (!InRange(value, -1, 7))
    return;
  FEncoder.SetMasktype(value); // MasktypeR too, until a symbol is built
  PaintSymbol();
}

void TQRCode::SetPxmag(std::int32_t value) {
  if (!InRange(value, MinPxmag, MaxPxmag))
    return;
  FPxmag = value;
  PaintSymbol();
}

void TQRCode::SetReverse(bool value) {
  FReverse = value;
  PaintSymbol();
}

// ---- drawing -------------------------------------------------------------------------
// Three rules hold after every write: a metafile picture exists only while
// Match is on; Match and Transparent are never both on; Transparent implies picBMP.

void TQRCode::SetMatch(bool value) {
  FMatch = value;
  if (value) {
    FTransparent = false;
  } else {
    // Without Match a metafile is not allowed, so picEMF or picWMF falls back to the bitmap here.
    // Turning Match on again does not bring the earlier choice back.
    FSymbolPicture = picBMP;
  }
  PaintSymbol();
}

void TQRCode::SetTransparent(bool value) {
  FTransparent = value;
  // Only switching on touches the other two properties; switching off leaves Match off and the
  // picture a bitmap.
  if (value) {
    FMatch = false;
    FSymbolPicture = picBMP;
  }
  PaintSymbol();
}

void TQRCode::SetSymbolPicture(TPictures value) {
  if (value > picWMF)
    return;
  // While Match is off every accepted value ends as picBMP, even picEMF. Nothing is repainted,
  // because the rules above mean the picture kind was picBMP already.
  if (!FMatch) {
    FSymbolPicture = picBMP;
    return;
  }
  FSymbolPicture = value;
  PaintSymbol();
}

void TQRCode::SetComFont(const TFont* value) {
  // Null is ignored, and so is the component's own font, as in SetComFont(&ComFont()), which would
  // change nothing and only cost a regeneration.
  if (value == nullptr || value == &FComFont)
    return;
  FComFont = *value;
  PaintSymbol();
}

void TQRCode::SetSymbolColor(TColor value) {
  FSymbolColor = value;
  PaintSymbol();
}

void TQRCode::SetBackColor(TColor value) {
  FBackColor = value;
  PaintSymbol();
}

void TQRCode::SetDrawingStyle(const TDrawingStyle& value) {
  FDrawingStyle = value;
  PaintSymbol();
}

void TQRCode::SetSymbolEnabled(bool value) {
  // Writing the current value does nothing, so setting true twice regenerates once.
  // TPaintPause::Resume() relies on this too: if painting was off before the pause, it stays off
  // and nothing is drawn.
  if (value == FSymbolEnabled)
    return;
  FSymbolEnabled = value;
  // Switching off leaves the present picture as it is; switching on draws once with all the values
  // written meanwhile.
  if (value)
    PaintSymbol();
}

void TQRCode::SetClearOption(bool value) {
  if (!value) {
    FClearOption = false;
    return;
  }
  if (FClearOption)
    return;
  FClearOption = true;
  // Switching the option on clears at once only when no symbol counts as displayed; a displayed
  // one stays. Switching it off above only stores the flag.
  if (!FSymbolDisped)
    ClearSymbol();
}

// ---- events ------------------------------------------------------------------------------

void TQRCode::DoChangeCode() {
  // Both code events stay silent while SymbolEnabled is off, so a SetCode inside a TPaintPause
  // calls neither handler, and Resume() does not make up for them.
  if (FOnChangeCode && FSymbolEnabled)
    FOnChangeCode.Call(*this, FWatch);
}

void TQRCode::DoPaintSymbol() {
  // Unlike the code events, the two paint events do not test SymbolEnabled here; an assigned
  // handler is called whenever this method runs.
  if (FOnPaintSymbol)
    FOnPaintSymbol.Call(*this, FWatch);
}

void TQRCode::DoPaintedSymbol() {
  if (FOnPaintedSymbol)
    FOnPaintedSymbol.Call(*this, FWatch);
}

void TQRCode::DoChangedCode() {
  if (FOnChangedCode && FSymbolEnabled)
    FOnChangedCode.Call(*this, FWatch);
}

void TQRCode::DoClipboardChange() {
  // This handler gets no Watch argument, as its event type carries only the sender.
  if (FOnClipboardChange)
    FOnClipboardChange.Call(*this);
}

} // namespace qr
