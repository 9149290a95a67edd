#include "colour_jpeg.h"

#include "embedded_image.h"
#include "jpeg_pixels.h"
#include "loaded_module.h"
#include "modules/reader_module.h"
#include "read_error.h"

namespace qrread {
namespace {

// Whether the frame header, before the first scan, gives four colour
// components: CMYK, or YCCK (CMYK stored as YCbCr and K).
bool IsFourColour(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2; // after the start of image
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame)
      return at + 9 < bytes.size() && bytes[at + 9] == 4;
    if (marker == 0xDA || length < 2)
      return false;
    at += 2 + length;
  }
  return false;
}

} // namespace

qr::TPixelImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
  if (IsFourColour(bytes))
    throw EReadError("a CMYK JPEG picture, which is printing ink rather than screen colour: "
                     "save it as an RGB JPEG or a PNG");
  static const auto decode = reinterpret_cast<qrmaker_decode_jpeg_function>(
      ModuleEntry(ReaderModuleName, JpegRgbEntryName, "JPEG decoder"));
  const std::optional<TJpegPixels> rgb = DecodedJpeg(decode, bytes, maxPixels, 3);
  if (!rgb)
    throw EReadError("a JPEG picture that cannot be decoded in colour: " + JpegFailure());
  return qr::PixelImageOfRgb(rgb->Bytes.data(), rgb->Width, rgb->Height);
}

} // namespace qrread
