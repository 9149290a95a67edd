// How much of a text a symbol can hold, asked without touching the window's
// component or its picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "qrcode.h"

namespace qrapp {

// An encoder of its own with code's mode and division, at level eclevel, for
// text in charset (UTF-8 behind its ECI header, or Shift_JIS).
class TFitProbe {
public:
  TFitProbe(const qr::TQRCode& code, std::int32_t eclevel, qr::TCharset charset);
  ~TFitProbe();

  // Whether one symbol of version holds text.
  bool Fits(std::string_view text, std::int32_t version);
  // The smallest version up to maxVersion that holds text; 0 when none does.
  std::int32_t SmallestVersion(std::string_view text, std::int32_t maxVersion);

private:
  std::unique_ptr<qr::TQREncoder> FEncoder;
};

} // namespace qrapp
