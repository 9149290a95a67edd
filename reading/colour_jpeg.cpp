#include "colour_jpeg.h"

#include <vector>

#include "embedded_image.h"
#include "loaded_module.h"
#include "modules/reader_module.h"
#include "read_error.h"

namespace qrread {

qr::TPixelImage DecodeJpegColour(std::span<const std::uint8_t> bytes, std::int64_t maxPixels) {
  static const auto decode = reinterpret_cast<qrmaker_decode_jpeg_function>(
      ModuleEntry(ReaderModuleName, JpegRgbEntryName, "JPEG decoder"));
  struct TRgb {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Bytes;
  } rgb;
  const auto buffer = [](void* context, int width, int height, int components) {
    auto& into = *static_cast<TRgb*>(context);
    if (components != 3)
      return static_cast<unsigned char*>(nullptr);
    into = {width, height,
            std::vector<unsigned char>(std::size_t(width) * std::size_t(height) * 3)};
    return into.Bytes.data();
  };
  if (decode(bytes.data(), bytes.size(), maxPixels, buffer, &rgb) != 0)
    throw EReadError("not a JPEG picture that can be decoded in colour, or larger than " +
                     std::to_string(maxPixels) + " pixels");
  return qr::PixelImageOfRgb(rgb.Bytes.data(), rgb.Width, rgb.Height);
}

} // namespace qrread
