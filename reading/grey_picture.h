// A picture as 8-bit grey, the form the symbol reader takes.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics.h"

namespace qrread {

struct TGreyPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels; // row by row, 0 black .. 255 white
};

// The most pixels a picture read back may have (10,000 x 10,000).
inline constexpr std::int64_t MaxReadPixels = 100'000'000;

// Luma of a colour, as scanners weigh red, green and blue.
std::uint8_t GreyOf(qr::TColor colour);

// Every pixel of a bitmap, in any pixel format, as grey.
TGreyPicture GreyOf(const qr::TBitmap& bitmap);

} // namespace qrread
