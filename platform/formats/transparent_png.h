// PNG files whose background is transparent.
//
// The picture is drawn twice, once on white and once on black. Where the two
// agree the drawing covered the pixel; where they differ it left the pixel
// (partly) uncovered, and the difference is how much. That recovers both
// the alpha and the colour exactly, anti-aliased text edges included, with
// nothing in the drawing code that knows about transparency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics.h"
#include "print_resolution.h"

namespace qr {

// 8-bit RGBA rows. Throws std::invalid_argument when the two bitmaps differ in size or are empty.
std::vector<std::uint8_t> MatteFromWhiteAndBlack(const TBitmap& onWhite, const TBitmap& onBlack);

// A PNG of the matte, with alpha (in the palette when it has few colours).
std::vector<std::uint8_t> EncodeTransparentPng(const TBitmap& onWhite, const TBitmap& onBlack,
                                               TResolution resolution = {});

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason.
void WriteTransparentPngFile(const TBitmap& onWhite, const TBitmap& onBlack,
                             const std::string& path, TResolution resolution = {});

} // namespace qr
