#include "colour_jpeg.h"

#include "loaded_module.h"
#include "modules/reader_module.h"
#include "read_error.h"

namespace qrread {

qr::TPixelImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
  static const auto decode = reinterpret_cast<qrmaker_decode_jpeg_function>(
      ModuleEntry(ReaderModuleName, JpegRgbEntryName, "JPEG decoder"));
  qr::TPixelImage picture;
  const auto keep = [](void* context, const unsigned char* rgb, int width, int height) {
    auto& p = *static_cast<qr::TPixelImage*>(context);
    p.Width = width;
    p.Height = height;
    p.Pixels.resize(std::size_t(width) * std::size_t(height));
    for (qr::TColor& c : p.Pixels) {
      c = qr::RGBColor(rgb[0], rgb[1], rgb[2]);
      rgb += 3;
    }
  };
  if (decode(bytes.data(), bytes.size(), maxPixels, keep, &picture) != 0)
    throw EReadError("not a JPEG picture that can be decoded in colour, or larger than " +
                     std::to_string(maxPixels) + " pixels");
  return picture;
}

} // namespace qrread
