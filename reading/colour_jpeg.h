// A JPEG picture in colour (a logo), decoded by the reader module's libjpeg.
#pragma once

#include <cstdint>
#include <span>

#include "graphics.h"

namespace qrread {

// Throws EReadError when the bytes do not decode, the picture is CMYK (or
// YCCK: the message says "CMYK") or has more than maxPixels pixels.
qr::TPixelImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);

} // namespace qrread
