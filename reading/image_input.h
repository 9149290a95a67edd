// The pictures --read reads: PNG, BMP, JPEG and netpbm (PBM, PGM, PPM),
// known by their first bytes, whatever their names.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "grey_picture.h"

namespace qrread {

// The picture in bytes as grey. Throws EReadError saying what is wrong.
TGreyPicture DecodePicture(std::span<const std::uint8_t> bytes);

} // namespace qrread
