// Logo files, from any bytes: every logo (PNG, JPEG through libjpeg, SVG
// through librsvg, in their modules) gives pixels that fill its size within
// the logo limit, or a runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "cli_limits.h"
#include "logo_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const qr::TLogoPicture logo = qrcli::DecodeLogo({data, data + size});
    const std::int64_t pixels = std::int64_t(logo.Width) * logo.Height;
    if (logo.Width <= 0 || logo.Height <= 0 || pixels > qrcli::MaxLogoPixels ||
        std::int64_t(logo.Pixels.size()) != pixels)
      __builtin_trap();
  } catch (const std::runtime_error& e) {
    // The decoders' modules must load, or the run would test nothing of them.
    if (std::string_view(e.what()).find("cannot load the") != std::string_view::npos)
      __builtin_trap();
  }
  return 0;
}
