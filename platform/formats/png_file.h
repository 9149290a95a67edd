// PNG files through libpng.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics.h"
#include "memory_bitmap.h"
#include "print_resolution.h"

namespace qr {

// In the smallest colour type that holds the pixels exactly (png_form.h),
// with the resolution in a pHYs chunk. Throws std::invalid_argument for an
// empty bitmap.
std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap, TResolution resolution = {});

// Rows of 8-bit RGB, or RGBA when alpha, top to bottom without padding,
// written as EncodePng writes a bitmap. Throws std::invalid_argument when
// pixels is not width x height of them.
std::vector<std::uint8_t> EncodePngPixels(int width, int height,
                                          const std::vector<std::uint8_t>& pixels, bool alpha,
                                          TResolution resolution = {});

// Any PNG libpng reads, as a 32-bit bitmap; transparency is laid over white.
// Throws std::runtime_error saying what is wrong.
std::unique_ptr<TMemoryBitmap> DecodePng(std::span<const std::uint8_t> bytes);

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason.
void WritePngFile(const TBitmap& bitmap, const std::string& path, TResolution resolution = {});
std::unique_ptr<TMemoryBitmap> ReadPngFile(const std::string& path);

} // namespace qr
