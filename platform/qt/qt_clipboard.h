// The component's clipboard on the desktop, through Qt's QClipboard.
//
// Pictures go out as MIME types other programs paste: a bitmap as an image
// (image/png among the image types Qt offers), an enhanced metafile as
// image/x-emf with image/svg+xml beside it, a Windows metafile as
// image/x-wmf only. The watch follows QClipboard::dataChanged.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "clipboard.h"

namespace qr {

class TQtClipboard : public TClipboard {
public:
  using TReporter = std::function<void(const std::string& message)>;

  // Needs a QGuiApplication, made before and destroyed after this object.
  // Errors raised while a change is handled go to report (by default to
  // standard error).
  explicit TQtClipboard(TReporter report = {});

  // Throws std::invalid_argument for a picture this platform did not make.
  void SetGraphic(const TGraphic& graphic, TClipFormat format) override;
  void Clear() override;
  bool HasText() override;
  // Up to the first zero character, converted to Shift_JIS; throws
  // EConversionError naming a character that has no Shift_JIS form.
  std::string AsText() override;
  std::unique_ptr<TClipboardWatch> Watch(std::function<void()> onChange) override;
  void HandleException(const std::string& message) override;

private:
  TReporter FReport;
};

} // namespace qr
