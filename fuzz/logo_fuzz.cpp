// Logo files, from any bytes: a PNG or anything else gives a logo whose
// pixels fill its size within the logo limit, or a runtime_error. JPEG
// and SVG are left to their libraries in the modules, which a fuzz run
// does not load.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "cli_limits.h"
#include "logo_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
  if (jpeg || text.substr(0, 512).find("<svg") != std::string_view::npos)
    return 0;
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
