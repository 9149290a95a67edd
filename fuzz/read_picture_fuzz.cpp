// The pictures --read takes, from any bytes (JPEG through libjpeg in the
// reader module): a grey picture whose pixels fill its size within the read
// limit, or an EReadError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image_input.h"
#include "read_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const qrread::TGreyPicture picture = qrread::DecodePicture({data, size});
    const std::int64_t pixels = std::int64_t(picture.Width) * picture.Height;
    if (picture.Width <= 0 || picture.Height <= 0 || pixels > qrread::MaxReadPixels ||
        std::int64_t(picture.Pixels.size()) != pixels)
      __builtin_trap();
  } catch (const qrread::EReadError& e) {
    // The decoder's module must load, or the run would test nothing of it.
    if (std::string_view(e.what()).find("cannot load the") != std::string_view::npos)
      __builtin_trap();
  }
  return 0;
}
