// Logo files, from any bytes: every logo (PNG, JPEG through libjpeg, SVG
// through librsvg, in their modules) gives pixels that fill its size within
// the logo limit, or a runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "cli_limits.h"
#include "jpeg_pixels.h"
#include "logo_input.h"

namespace {

// The decoders' modules load, or the run would test nothing of them: a
// small SVG renders, and the JPEG decoder's module answers.
bool ModulesLoad() {
  static const std::string_view svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' "
                                      "height='64'><rect width='64' height='64'/>"
                                      "</svg>";
  try {
    qrcli::DecodeLogo({svg.begin(), svg.end()});
    qrread::JpegFailure();
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = ModulesLoad();
  if (!loaded)
    __builtin_trap();
  try {
    const qr::TLogoPicture logo = qrcli::DecodeLogo({data, data + size});
    const std::int64_t pixels = std::int64_t(logo.Width) * logo.Height;
    if (logo.Width <= 0 || logo.Height <= 0 || pixels > qrcli::MaxLogoPixels ||
        std::int64_t(logo.Pixels.size()) != pixels)
      __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
