// The pictures --read takes, from any bytes: a grey picture whose pixels
// fill its size within the read limit, or an EInputError. JPEG is left to
// its library in the reader module, which a fuzz run does not load.
#include <cstddef>
#include <cstdint>

#include "image_input.h"
#include "read_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return 0;
  try {
    const qrread::TGreyPicture picture = qrread::DecodePicture({data, size});
    const std::int64_t pixels = std::int64_t(picture.Width) * picture.Height;
    if (picture.Width <= 0 || picture.Height <= 0 || pixels > qrread::MaxReadPixels ||
        std::int64_t(picture.Pixels.size()) != pixels)
      __builtin_trap();
  } catch (const qrread::EReadError&) {
  }
  return 0;
}
