// Binary netpbm bitmaps (P4), as netpbm and ImageMagick read them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qr {

// A black-and-white picture, row by row, one byte per pixel: non-zero is black.
struct TBilevelImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Black;
};

// One P4 image after the other (a netpbm stream of several images), each
// with the comment line "# " + comment in its header. Throws
// std::invalid_argument for no image, an empty one, a pixel count that does
// not match the size, or a comment holding a line break.
std::vector<std::uint8_t> EncodeNetpbm(std::span<const TBilevelImage> images,
                                       const std::string& comment);

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason.
void WriteNetpbmFile(std::span<const TBilevelImage> images, const std::string& comment,
                     const std::string& path);

} // namespace qr
