#include "colour_jpeg.h"

#include "embedded_image.h"
#include "loaded_module.h"
#include "modules/reader_module.h"
#include "read_error.h"

namespace qrread {

qr::TPixelImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
  static const auto decode = reinterpret_cast<qrmaker_decode_jpeg_function>(
      ModuleEntry(ReaderModuleName, JpegRgbEntryName, "JPEG decoder"));
  qr::TPixelImage picture;
  const auto keep = [](void* context, const unsigned char* rgb, int width, int height) {
    *static_cast<qr::TPixelImage*>(context) = qr::PixelImageOfRgb(rgb, width, height);
  };
  if (decode(bytes.data(), bytes.size(), maxPixels, keep, &picture) != 0)
    throw EReadError("not a JPEG picture that can be decoded in colour, or larger than " +
                     std::to_string(maxPixels) + " pixels");
  return picture;
}

} // namespace qrread
