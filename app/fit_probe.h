// How much of a text a symbol can hold, asked without touching the window's
// component or its picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "qrcode.h"

namespace qrapp {

// An encoder of its own with code's mode, division and character set, at
// level eclevel.
class TFitProbe {
public:
  TFitProbe(const qr::TQRCode& code, std::int32_t eclevel);
  ~TFitProbe();

  // Whether one symbol of version holds text.
  bool Fits(std::string_view text, std::int32_t version);
  // The smallest version up to maxVersion that holds text; 0 when none does.
  std::int32_t SmallestVersion(std::string_view text, std::int32_t maxVersion);
  // How many characters to take off the end of text so that version holds the rest.
  std::int32_t CharactersOver(std::string_view text, std::int32_t version);

private:
  std::unique_ptr<qr::TQREncoder> FEncoder;
  qr::TCharset FCharset;
};

} // namespace qrapp
