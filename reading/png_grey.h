// PNG pictures straight to grey, over white where they are transparent:
// the size is checked from the header, and no picture in colour is ever
// held whole, so memory is the grey picture's bytes and little more.
#pragma once

#include <cstdint>
#include <span>

#include "grey_picture.h"

namespace qrread {

// Throws EReadError saying what is wrong.
TGreyPicture DecodePngGrey(std::span<const std::uint8_t> bytes);

} // namespace qrread
