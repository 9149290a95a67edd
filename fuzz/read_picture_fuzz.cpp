// The pictures --read takes, from any bytes (JPEG through libjpeg in the
// reader module): a grey picture whose pixels fill its size within the read
// limit, or an EReadError.
#include <cstddef>
#include <cstdint>

#include "image_input.h"
#include "jpeg_pixels.h"
#include "read_error.h"

namespace {

// The JPEG decoder's module loads, or the run would test nothing of it.
bool ModuleLoads() {
  try {
    qrread::JpegFailure();
  } catch (const qrread::EReadError&) {
    return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = ModuleLoads();
  if (!loaded)
    __builtin_trap();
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
