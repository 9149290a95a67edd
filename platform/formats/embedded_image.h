// A pixel image (a logo) in the forms the vector files embed it in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics.h"

namespace qr {

// Red, green and blue bytes, row by row from the top.
std::vector<std::uint8_t> RgbBytesOf(const TPixelImage& image);
// The image of width x height pixels of such bytes.
TPixelImage PixelImageOfRgb(const std::uint8_t* rgb, int width, int height);

// The image as a PNG in a data: address, for an SVG <image>.
std::string PngDataAddress(const TPixelImage& image);

// A device-independent bitmap as metafiles hold one: the 40-byte
// BITMAPINFOHEADER and the 24-bit pixels, rows from the bottom, each padded
// to whole 32-bit words.
struct TDibImage {
  std::string Header;
  std::string Bits;
};
TDibImage DibOf(const TPixelImage& image);

} // namespace qr
