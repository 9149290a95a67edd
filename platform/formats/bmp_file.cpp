/*
 * Writes a bitmap as an uncompressed BMP and reads such files back. On writing, the pixels decide
 * the depth, then the headers and palette go out in one block and the packed rows follow, so the
 * stream only moves forward. On reading, the header fields are checked before any pixel is
 * touched, and rows are copied without conversion, since the bitmap gets the file's own bit depth.
 * The file functions wrap the same encoder and decoder as the in-memory ones.
 */
#include "bmp_file.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "atomic_file.h"
#include "bitmap_rows.h"
#include "bmp_form.h"
#include "pixel_codec.h"

namespace qr {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

// BMP fields are little-endian, low byte first; the cast drops whatever lies above the low 16
// bits.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Checks no bounds: the caller must know that the bytes exist. DecodeBmp's first size check
// guarantees 54 bytes, and its furthest fixed field ends at byte 50.
std::uint32_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | std::uint32_t(b[at + 1]) << 8;
}
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
  return Get16(b, at) | Get16(b, at + 2) << 16;
}

TPixelFormat FormatOfBits(std::uint32_t bits) {
  switch (bits) {
  case 1:
    return TPixelFormat::pf1bit;
  case 4:
    return TPixelFormat::pf4bit;
  case 8:
    return TPixelFormat::pf8bit;
  case 16:
    return TPixelFormat::pf16bit;
  case 24:
    return TPixelFormat::pf24bit;
  case 32:
    return TPixelFormat::pf32bit;
  default:
    throw std::runtime_error("unsupported bit count " + std::to_string(bits));
  }
}

} // namespace

void WriteBmp(std::ostream& stream, const TBitmap& bitmap, TResolution resolution) {
  if (bitmap.Empty())
    throw std::invalid_argument("an empty bitmap has no BMP form");
  const int width = bitmap.Width(), height = bitmap.Height();
  const TArgbRows rows = BitmapRows(bitmap);
  const TBmpForm form = ChooseBmpForm(width, height, rows);
  // PackRow fills only RowBytes(width), but a BMP row takes whole 4-byte words: 3 pixels at 24
  // bits are 9 bytes in a row of 12.
  const std::size_t stride = RowStride(width, form.Bits);
  const std::size_t imageSize = stride * std::size_t(height);
  // A two-colour picture has its pixels at 14 + 40 + 8 = 62, a 24-bit one, without palette, at 54.
  const std::size_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * form.Palette.size();

  std::vector<std::uint8_t> out;
  out.reserve(offset);
  out.push_back('B');
  out.push_back('M');
  Put32(out, std::uint32_t(offset + imageSize));
  Put32(out, 0); // reserved
  Put32(out, std::uint32_t(offset));
  Put32(out, kInfoHeaderSize);
  Put32(out, std::uint32_t(width));
  Put32(out, std::uint32_t(height)); // positive: bottom-up rows
  Put16(out, 1);                     // planes
  Put16(out, std::uint32_t(form.Bits));
  Put32(out, 0); // BI_RGB
  Put32(out, std::uint32_t(imageSize));
  Put32(out, resolution.PixelsPerMetre());
  Put32(out, resolution.PixelsPerMetre());
  Put32(out, std::uint32_t(form.Palette.size()));
  Put32(out, 0); // all colours important
  // Each entry is blue, green, red and a reserved zero, so the alpha byte of the colour is left
  // out.
  for (TArgb c : form.Palette) {
    out.push_back(std::uint8_t(c));
    out.push_back(std::uint8_t(c >> 8));
    out.push_back(std::uint8_t(c >> 16));
    out.push_back(0);
  }
  stream.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // The rows go out one by one, packed in the chosen depth: the file is
  // never whole in memory.
  std::vector<TArgb> pixels(static_cast<std::size_t>(width));
  // The buffer is reused for every row; the padding past the packed pixels keeps the zeros set
  // here.
  std::vector<std::uint8_t> packed(stride, 0);
  for (int y = height - 1; y >= 0; --y) {
    rows(y, pixels.data());
    form.PackRow(pixels.data(), width, packed.data());
    stream.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(stride));
  }
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap, TResolution resolution) {
  return ProducedBytes([&](std::ostream& out) { WriteBmp(out, bitmap, resolution); });
}

std::unique_ptr<TMemoryBitmap> DecodeBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
    throw std::runtime_error("not a BMP file");
  const std::uint32_t offset = Get32(bytes, 10);
  const std::uint32_t headerSize = Get32(bytes, 14);
  // Longer headers are accepted because they begin with the same 40 bytes; the extra length only
  // moves the palette.
  if (headerSize < kInfoHeaderSize || kFileHeaderSize + headerSize > bytes.size())
    throw std::runtime_error("unsupported BMP header of " + std::to_string(headerSize) + " bytes");
  const auto width = std::int32_t(Get32(bytes, 18));
  const auto rawHeight = std::int32_t(Get32(bytes, 22));
  const std::uint32_t bits = Get16(bytes, 28);
  const std::uint32_t compression = Get32(bytes, 30);
  // INT32_MIN has no positive counterpart, so it must be refused before the height is negated
  // below.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
    throw std::runtime_error("invalid BMP size " + std::to_string(width) + " x " +
                             std::to_string(rawHeight));
  if (compression != 0)
    throw std::runtime_error("unsupported BMP compression " + std::to_string(compression));
  // Throws for any other depth, so the palette shift and the stride below only see 1 to 32 bits.
  const TPixelFormat format = FormatOfBits(bits);
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;

  TPalette palette;
  if (bits <= 8) {
    const std::uint32_t used = Get32(bytes, 46);
    // Zero means a full table, such as 256 entries at 8 bits. The count may not exceed that, and
    // the whole table must lie within the file.
    const std::size_t count = used == 0 ? std::size_t(1) << bits : used;
    const std::size_t at = kFileHeaderSize + headerSize;
    if (count > (std::size_t(1) << bits) || at + 4 * count > bytes.size())
      throw std::runtime_error("invalid BMP palette of " + std::to_string(count) + " colours");
    for (std::size_t i = 0; i < count; ++i)
      palette.push_back(RGBColor(bytes[at + 4 * i + 2], bytes[at + 4 * i + 1], bytes[at + 4 * i]));
  }

  const std::size_t stride = RowStride(width, int(bits));
  // Divides rather than multiplies so a huge header cannot overflow.
  if (offset > bytes.size() || std::size_t(height) > (bytes.size() - offset) / stride)
    throw std::runtime_error("BMP pixel data is truncated");

  auto bitmap = std::make_unique<TMemoryBitmap>(0, 0, format);
  if (!palette.empty())
    bitmap->SetPalette(palette);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    // In a bottom-up file of 3 rows, picture row 0 comes from file row 2; a top-down file already
    // has the picture's order.
    const std::size_t fileRow = topDown ? std::size_t(y) : std::size_t(height - 1 - y);
    std::memcpy(bitmap->ScanLine(y), bytes.data() + offset + fileRow * stride, stride);
  }
  return bitmap;
}

void WriteBmpFile(const TBitmap& bitmap, const std::string& path, TResolution resolution) {
  WriteProducedFile(path, [&](std::ostream& out) { WriteBmp(out, bitmap, resolution); });
}

std::unique_ptr<TMemoryBitmap> ReadBmpFile(const std::string& path) {
  return ReadDecodedFile(path,
                         [](const std::vector<std::uint8_t>& bytes) { return DecodeBmp(bytes); });
}

} // namespace qr
