// A JPEG picture's pixels as the reader module's libjpeg decodes them,
// straight into a buffer of ours: grey for reading, colour for logos.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "modules/reader_module.h"

namespace qrread {

struct TJpegPixels {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Bytes; // row by row, components bytes a pixel
};

// The picture decoded by the module's entry (grey or colour) with
// components bytes a pixel; none when the bytes do not decode into that
// many components or the picture has more than maxPixels pixels.
std::optional<TJpegPixels> DecodedJpeg(qrmaker_decode_jpeg_function decode,
                                       std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                       int components);

// Why the calling thread's last DecodedJpeg gave none, in libjpeg's words
// ("Unsupported color conversion request") or the size refused.
std::string JpegFailure();

} // namespace qrread
