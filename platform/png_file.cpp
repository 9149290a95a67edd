#include "png_file.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

#include "atomic_file.h"
#include "pixel_codec.h"

namespace qr {

namespace {

std::vector<std::uint8_t> ToRgbRows(const TBitmap& bitmap) {
  const int bits = StoredBitsPerPixel(bitmap.PixelFormat());
  const TPalette& palette =
      bits <= 8 && bitmap.Palette().empty() ? DefaultPalette(bits) : bitmap.Palette();
  std::vector<std::uint8_t> rgb;
  rgb.reserve(std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()) * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = ReadPixelColor(row, x, bits, palette);
      rgb.push_back(RedOf(c));
      rgb.push_back(GreenOf(c));
      rgb.push_back(BlueOf(c));
    }
  }
  return rgb;
}

// libpng refuses wider or higher images unless told otherwise; a reader
// that trusted larger headers could be made to ask for gigabytes.
constexpr std::uint32_t MaxPngSide = 1000000;

// Up to this much room for the compressed picture is asked for at once
// rather than measured by compressing twice.
constexpr png_alloc_size_t SinglePassPngBytes = png_alloc_size_t(16) << 20;

// Says which limit a picture is over, and what can hold it instead.
void CheckPngSize(int width, int height) {
  if (std::uint32_t(width) <= MaxPngSide && std::uint32_t(height) <= MaxPngSide)
    return;
  throw std::invalid_argument("a PNG picture is at most " + std::to_string(MaxPngSide) +
                              " pixels wide and high, and this one is " + std::to_string(width) +
                              " x " + std::to_string(height) + "; a BMP file can hold it");
}

std::uint8_t OverWhite(std::uint8_t value, std::uint8_t alpha) {
  return std::uint8_t((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(std::uint8_t(value >> shift));
}

// The check value of a PNG chunk (CRC-32, reflected polynomial EDB88320), bit
// by bit: it covers a dozen bytes, and zlib's is not linked here (libpng is
// loaded lazily where it is used).
std::uint32_t ChunkCrc(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The pHYs chunk, which libpng's simplified writer leaves out: one pixel is
// 1/96 inch (3780 pixels per metre), the size a BMP file states too. It goes
// right after the signature (8 bytes) and the header chunk (25 bytes).
void AddPhysicalSize(std::vector<std::uint8_t>& png) {
  constexpr std::size_t AfterHeader = 8 + 25;
  constexpr std::uint32_t PixelsPerMetre = 3780;
  std::vector<std::uint8_t> chunk;
  PutBigEndian(chunk, 9); // the data's length
  for (const char c : {'p', 'H', 'Y', 's'})
    chunk.push_back(std::uint8_t(c));
  PutBigEndian(chunk, PixelsPerMetre);
  PutBigEndian(chunk, PixelsPerMetre);
  chunk.push_back(1); // the unit is the metre
  // The check value covers the chunk's type and data, not its length.
  PutBigEndian(chunk, ChunkCrc(std::span(chunk).subspan(4)));
  png.insert(png.begin() + AfterHeader, chunk.begin(), chunk.end());
}

} // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap) {
  if (bitmap.Empty())
    throw std::invalid_argument("an empty bitmap has no PNG form");
  CheckPngSize(bitmap.Width(), bitmap.Height());
  return EncodePngPixels(bitmap.Width(), bitmap.Height(), ToRgbRows(bitmap), false);
}

std::vector<std::uint8_t> EncodePngPixels(int width, int height,
                                          const std::vector<std::uint8_t>& pixels, bool alpha) {
  CheckPngSize(width, height);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  if (pixels.size() != PNG_IMAGE_SIZE(image))
    throw std::invalid_argument("PNG pixels do not match the picture size");
  // A picture whose largest PNG form is small is compressed once, into room
  // for the largest form; a larger one is measured by a first compression
  // so that its memory is asked for only once, at its size.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  const bool measure = size > SinglePassPngBytes;
  if (measure && !png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    size = 0;
  if (size > 0) {
    std::vector<std::uint8_t> out(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
      out.resize(size);
      AddPhysicalSize(out);
      return out;
    }
  }
  const std::string message = image.message;
  png_image_free(&image);
  throw std::runtime_error("PNG encoding failed: " + message);
}

std::unique_ptr<TMemoryBitmap> DecodePng(std::span<const std::uint8_t> bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> bgra;
  bool ok = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0;
  if (ok) {
    // The header's size is checked before any pixel memory is asked for.
    const std::size_t pixelBytes = std::size_t(image.width) * std::size_t(image.height) * 4;
    if (image.width > MaxPngSide || image.height > MaxPngSide || pixelBytes > MaxBitmapBytes) {
      png_image_free(&image);
      throw std::runtime_error("a PNG of " + std::to_string(image.width) + " x " +
                               std::to_string(image.height) + " pixels is over the limits of " +
                               std::to_string(MaxPngSide) + " pixels a side and " +
                               std::to_string(MaxBitmapBytes) + " bytes of pixels");
    }
    image.format = PNG_FORMAT_BGRA;
    bgra.resize(pixelBytes);
    ok = png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr) != 0;
  }
  if (!ok) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("invalid PNG: " + message);
  }
  auto bitmap =
      std::make_unique<TMemoryBitmap>(int(image.width), int(image.height), TPixelFormat::pf32bit);
  const std::uint8_t* src = bgra.data();
  for (int y = 0; y < bitmap->Height(); ++y) {
    std::uint8_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width(); ++x, src += 4) {
      row[4 * x] = OverWhite(src[0], src[3]);
      row[4 * x + 1] = OverWhite(src[1], src[3]);
      row[4 * x + 2] = OverWhite(src[2], src[3]);
      row[4 * x + 3] = 0;
    }
  }
  return bitmap;
}

void WritePngFile(const TBitmap& bitmap, const std::string& path) {
  WriteEncodedFile(path, [&] { return EncodePng(bitmap); });
}

std::unique_ptr<TMemoryBitmap> ReadPngFile(const std::string& path) {
  return ReadDecodedFile(path,
                         [](const std::vector<std::uint8_t>& bytes) { return DecodePng(bytes); });
}

} // namespace qr
