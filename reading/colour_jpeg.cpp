#include "colour_jpeg.h"

#include "embedded_image.h"
#include "jpeg_pixels.h"
#include "loaded_module.h"
#include "modules/reader_module.h"
#include "read_error.h"

namespace qrread {

qr::TPixelImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
  static const auto decode = reinterpret_cast<qrmaker_decode_jpeg_function>(
      ModuleEntry(ReaderModuleName, JpegRgbEntryName, "JPEG decoder"));
  const std::optional<TJpegPixels> rgb = DecodedJpeg(decode, bytes, maxPixels, 3);
  if (!rgb)
    throw EReadError("a JPEG picture that cannot be decoded in colour: " + JpegFailure());
  return qr::PixelImageOfRgb(rgb->Bytes.data(), rgb->Width, rgb->Height);
}

} // namespace qrread
