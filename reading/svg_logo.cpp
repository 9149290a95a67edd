/*
 * Passes the SVG bytes to the loaded module's renderer, whose callback fills the picture that is
 * returned.
 */
#include "svg_logo.h"

#include "embedded_image.h"
#include "loaded_module.h"
#include "modules/svg_render_module.h"
#include "read_error.h"

namespace qrread {

qr::TPixelImage RenderSvgLogo(std::span<const std::uint8_t> svg) {
  static const auto render = reinterpret_cast<qrmaker_render_svg_function>(
      ModuleEntry(SvgModuleName, SvgEntryName, "SVG renderer for SVG logos"));
  qr::TPixelImage picture;
  // Captures nothing, so it can convert to a plain function pointer; the picture to fill reaches
  // it through context instead.
  const auto keep = [](void* context, const unsigned char* rgb, int width, int height) {
    *static_cast<qr::TPixelImage*>(context) = qr::PixelImageOfRgb(rgb, width, height);
  };
  char error[256] = "";
  if (render(svg.data(), svg.size(), SvgLogoPixels, keep, &picture, error, sizeof error) != 0)
    throw EReadError(error);
  return picture;
}

} // namespace qrread
