// Uncompressed BMP pictures (1, 4, 8, 16, 24 or 32 bits, bottom-up or
// top-down) straight to grey: the size is checked from the header, and the
// pixels are read from the file's bytes with no copy in their own format.
#pragma once

#include <cstdint>
#include <span>

#include "grey_picture.h"

namespace qrread {

// Throws EReadError saying what is wrong.
TGreyPicture DecodeBmpGrey(std::span<const std::uint8_t> bytes);

} // namespace qrread
