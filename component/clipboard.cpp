// Copying the picture, pasting text as Code and watching the clipboard.
#include "clipboard.h"

#include <exception>
#include <stdexcept>

#include "qrcode.h"

namespace qr {
namespace {

// Sets a flag for its lifetime and clears it on every path out.
class TFlagGuard {
public:
  explicit TFlagGuard(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagGuard() { FFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
  bool& FFlag;
};

} // namespace

TClipboard& TQRCode::Clipboard() const {
  if (FClipboard == nullptr)
    throw std::logic_error("this QR Code component was made without a clipboard");
  return *FClipboard;
}

// A complete symbol goes in the format SymbolPicture names; anything else in
// the format of what the picture holds. An empty picture empties the clipboard.
void TQRCode::CopyToClipboard() {
  TClipboard& clipboard = Clipboard();
  const TGraphic* graphic = Picture().Graphic();
  if (graphic == nullptr || graphic->Empty()) {
    clipboard.Clear();
    return;
  }
  TClipFormat format =
      Picture().AsBitmap() != nullptr ? TClipFormat::cfBitmap : TClipFormat::cfEnhMetafile;
  if (FSymbolDisped && format == TClipFormat::cfEnhMetafile && FSymbolPicture == picWMF)
    format = TClipFormat::cfWinMetafile;
  clipboard.SetGraphic(*graphic, format);
}

// Writes Code even when the text equals it; a text with no Shift_JIS form
// raises before anything is written.
void TQRCode::PasteFromClipboard() {
  TClipboard& clipboard = Clipboard();
  if (clipboard.HasText())
    SetCode(clipboard.AsText());
}

void TQRCode::SetClipWatch(bool value) {
  FSkipNextChange = !FClipWatch && value;
  FClipWatch = value;
  UpdateClipboardViewer();
}

void TQRCode::SetOnClipboardChange(TNotifyEvent value) {
  FOnClipboardChange = std::move(value);
  UpdateClipboardViewer();
}

void TQRCode::UpdateClipboardViewer() {
  const bool wanted = FClipWatch && static_cast<bool>(FOnClipboardChange);
  if (wanted == FInViewerChain)
    return;
  FInViewerChain = wanted;
  if (!wanted) {
    FClipWatcher.reset();
    return;
  }
  if (FClipboard == nullptr)
    return; // nothing to watch: membership is kept as state only
  // Joining notifies at once, and a handler may leave again inside that call.
  auto watcher = FClipboard->Watch([this] { ClipboardNotification(); });
  if (FInViewerChain)
    FClipWatcher = std::move(watcher);
}

// A change of the clipboard: an exception from the handler is reported and
// goes no further, so the watch keeps running.
void TQRCode::ClipboardNotification() {
  try {
    DoClipboardChange();
  } catch (const std::exception& e) {
    FClipboard->HandleException(e.what());
  } catch (...) {
    FClipboard->HandleException("an unknown error while handling a clipboard change");
  }
}

void TQRCode::ClipboardChanged(TQRCode& /*sender*/) {
  if (FSkipNextChange) {
    // The notification that joining produces: what was there before is not taken.
    FSkipNextChange = false;
    return;
  }
  TFlagGuard watch(FWatch);
  PasteFromClipboard();
}

} // namespace qr
