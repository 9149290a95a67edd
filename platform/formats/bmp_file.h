// Windows BMP files: BITMAPFILEHEADER + BITMAPINFOHEADER, uncompressed.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "graphics.h"
#include "memory_bitmap.h"
#include "print_resolution.h"

namespace qr {

// The bitmap in the smallest depth that holds its colours exactly
// (bmp_form.h: 1 bit for two colours, a 4- or 8-bit palette, else 24 bits),
// rows bottom-up, the resolution in pixels per metre. Throws
// std::invalid_argument for an empty bitmap. WriteBmp writes the file into
// out a row at a time.
void WriteBmp(std::ostream& out, const TBitmap& bitmap, TResolution resolution);
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap, TResolution resolution = {});

// Reads uncompressed (BI_RGB) files of 1, 4, 8, 16, 24 or 32 bits, bottom-up
// or top-down. Throws std::runtime_error saying what is wrong.
std::unique_ptr<TMemoryBitmap> DecodeBmp(std::span<const std::uint8_t> bytes);

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason.
void WriteBmpFile(const TBitmap& bitmap, const std::string& path, TResolution resolution = {});
std::unique_ptr<TMemoryBitmap> ReadBmpFile(const std::string& path);

} // namespace qr
