// The narrow clipboard interface the component copies, pastes and watches
// through. platform/ gives the desktop implementation; tests use a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics.h"

namespace qr {

// How a picture goes onto the clipboard.
enum class TClipFormat : std::uint8_t {
  cfBitmap,      // an image
  cfEnhMetafile, // an enhanced metafile, with the forms other programs paste beside it
  cfWinMetafile, // a Windows metafile only
};

// One watch of the clipboard; destroying it ends the watch.
class TClipboardWatch {
public:
  virtual ~TClipboardWatch() = default;
};

class TClipboard {
public:
  virtual ~TClipboard() = default;

  // Empties the clipboard, then places the graphic in the format.
  virtual void SetGraphic(const TGraphic& graphic, TClipFormat format) = 0;
  // Empties the clipboard.
  virtual void Clear() = 0;

  virtual bool HasText() = 0;
  // The clipboard's text as Shift_JIS. Throws std::runtime_error naming the
  // first character that has no Shift_JIS form; nothing is replaced.
  virtual std::string AsText() = 0;

  // Calls onChange for every later change of the clipboard's content, on the
  // thread that asked. Like joining a viewer chain, starting a watch calls
  // onChange once at once, for the content already there.
  virtual std::unique_ptr<TClipboardWatch> Watch(std::function<void()> onChange) = 0;

  // Reports an error raised while a change was handled, the platform's
  // standard way; the watch goes on.
  virtual void HandleException(const std::string& message) = 0;
};

} // namespace qr
