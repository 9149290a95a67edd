// How much of a text a symbol can hold, asked without touching the window's
// component or its picture.
#pragma once

#include <cstdint>
#include <string_view>

#include "qrcode.h"

namespace qrapp {

// How many characters to take off the end of text (Shift_JIS bytes) so that
// one symbol of version at code's level, mode and division holds the rest.
std::int32_t CharactersOverVersion(const qr::TQRCode& code, std::string_view text,
                                   std::int32_t version);

} // namespace qrapp
