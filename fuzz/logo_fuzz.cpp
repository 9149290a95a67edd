// Logo files, from any bytes: an SVG is screened for references outside
// itself without failing, and every logo (PNG, JPEG through libjpeg, SVG
// through librsvg, in their modules) gives pixels that fill its size within
// the logo limit, or a runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "cli_limits.h"
#include "jpeg_pixels.h"
#include "logo_input.h"
#include "svg_logo.h"

namespace {

// The decoders' modules load, or the run would test nothing of them: a
// small SVG renders, and the JPEG decoder's module answers.
bool ModulesLoad() {
  static const std::string_view svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'><rect width='2' height='2'/>"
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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string problem = qrread::SvgLogoProblem(text);
  if (problem.size() > 200)
    __builtin_trap(); // a message quotes at most a short part of the file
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
