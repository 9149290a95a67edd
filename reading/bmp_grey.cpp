/*
 * Decodes an uncompressed BMP held in memory to grey, top row first. DecodeBmpGrey checks the
 * header fields, the palette and the length of the pixel data before it reads a pixel, and a
 * failed check ends in an exception. The byte readers check no bounds themselves, so the order of
 * those checks matters.
 */
#include "bmp_grey.h"

#include <string>

#include "picture_size.h"
#include "pixel_codec.h"
#include "read_error.h"

namespace qrread {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// Little-endian: bytes 34 12 give 0x1234. The caller makes sure that both bytes exist.
std::uint32_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | std::uint32_t(b[at + 1]) << 8;
}
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
  return Get16(b, at) | Get16(b, at + 2) << 16;
}

[[noreturn]] void Bad(const std::string& what) {
  throw EReadError("not a BMP picture --read takes: " + what);
}

// A colour count of 0 means the full table: 4 bits give 16 entries of 4 bytes, stored blue first.
// The table follows the info header, whose size varies, so headerSize must have been checked
// already.
qr::TPalette Palette(std::span<const std::uint8_t> bytes, std::uint32_t headerSize, int bits) {
  if (bits > 8)
    return {};
  const std::uint32_t used = Get32(bytes, 46);
  const std::size_t count = used == 0 ? std::size_t(1) << bits : used;
  const std::size_t at = FileHeaderSize + headerSize;
  if (count > (std::size_t(1) << bits) || at + 4 * count > bytes.size())
    Bad("a palette of " + std::to_string(count) + " colours");
  qr::TPalette palette;
  for (std::size_t i = 0; i < count; ++i)
    palette.push_back(
        qr::RGBColor(bytes[at + 4 * i + 2], bytes[at + 4 * i + 1], bytes[at + 4 * i]));
  return palette;
}

} // namespace

TGreyPicture DecodeBmpGrey(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < FileHeaderSize + InfoHeaderSize)
    Bad("the header is cut short");
  const std::uint32_t offset = Get32(bytes, 10);
  const std::uint32_t headerSize = Get32(bytes, 14);
  // The subtraction cannot wrap, as the file is known to hold at least 54 bytes.
  if (headerSize < InfoHeaderSize || headerSize > bytes.size() - FileHeaderSize)
    Bad("a header of " + std::to_string(headerSize) + " bytes");
  const auto width = std::int32_t(Get32(bytes, 18));
  const auto rawHeight = std::int32_t(Get32(bytes, 22));
  const int bits = int(Get16(bytes, 28));
  const bool topDown = rawHeight < 0;
  // Widened before negating, because the lowest 32-bit height has no positive counterpart in 32
  // bits.
  const std::int64_t height = topDown ? -std::int64_t(rawHeight) : rawHeight;
  CheckReadSize(width, height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    Bad(std::to_string(bits) + " bits a pixel");
  if (Get32(bytes, 30) != 0)
    Bad("compression " + std::to_string(Get32(bytes, 30)));
  const qr::TPalette palette = Palette(bytes, headerSize, bits);
  // Each row must be there at its full stride, the last one too. The offset is compared first so
  // that the subtraction after it cannot wrap.
  const std::size_t stride = qr::RowStride(width, bits);
  // Divides rather than multiplies, so a huge header cannot overflow.
  if (offset > bytes.size() || std::size_t(height) > (bytes.size() - offset) / stride)
    Bad("pixels missing");
  TGreyPicture grey{width, int(height), {}};
  grey.Pixels.reserve(std::size_t(width) * std::size_t(height));
  for (std::int64_t y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first: with 10 rows, output row 0 comes
    // from file row 9.
    const std::size_t fileRow = std::size_t(topDown ? y : height - 1 - y);
    const std::uint8_t* row = bytes.data() + offset + fileRow * stride;
    for (int x = 0; x < width; ++x)
      grey.Pixels.push_back(GreyOf(qr::ReadPixelColor(row, x, bits, palette)));
  }
  return grey;
}

} // namespace qrread
