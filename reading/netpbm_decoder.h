// Netpbm pictures (PBM, PGM, PPM; plain and raw: P1 to P6) as grey.
#pragma once

#include <cstdint>
#include <span>

#include "grey_picture.h"

namespace qrread {

// The first picture of the bytes. Throws EReadError saying what is wrong
// (a bad header, a size over MaxReadPixels, pixels missing).
TGreyPicture DecodeNetpbm(std::span<const std::uint8_t> bytes);

} // namespace qrread
