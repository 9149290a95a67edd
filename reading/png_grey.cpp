#include "png_grey.h"

#include <png.h>

#include <string>

#include "picture_size.h"
#include "read_error.h"

namespace qrread {
namespace {

// Frees libpng's read state on every way out.
class TPngImage {
public:
  TPngImage() { FImage.version = PNG_IMAGE_VERSION; }
  ~TPngImage() { png_image_free(&FImage); }
  TPngImage(const TPngImage&) = delete;
  TPngImage& operator=(const TPngImage&) = delete;
  png_image& operator*() { return FImage; }

private:
  png_image FImage{};
};

[[noreturn]] void Invalid(const png_image& image) {
  throw EReadError(std::string("invalid PNG: ") + image.message);
}

} // namespace

TGreyPicture DecodePngGrey(std::span<const std::uint8_t> bytes) {
  TPngImage png;
  png_image& image = *png;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    Invalid(image);
  CheckReadSize(image.width, image.height);
  image.format = PNG_FORMAT_GRAY;
  TGreyPicture grey{int(image.width), int(image.height),
                    std::vector<std::uint8_t>(std::size_t(image.width) * image.height)};
  // Transparent pixels are composited over white paper (for grey the green
  // channel of the background is used).
  const png_color white{255, 255, 255};
  if (png_image_finish_read(&image, &white, grey.Pixels.data(), 0, nullptr) == 0)
    Invalid(image);
  return grey;
}

} // namespace qrread
