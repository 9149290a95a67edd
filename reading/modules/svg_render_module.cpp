// qrmaker_render_svg: an SVG logo drawn by librsvg into pixels.
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "svg_render_module.h"

namespace {

int Fail(const char* message, char* error, std::size_t size) {
  std::snprintf(error, size, "%s", message);
  return -1;
}

// The document's width over its height: from its size in pixels, else from
// its view box, else 1.
double AspectOf(RsvgHandle* handle) {
  double width = 0, height = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0)
    return width / height;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
  if (hasViewBox && box.width > 0 && box.height > 0)
    return box.width / box.height;
  return 1;
}

struct TPixels {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;
};

// cairo's ARGB32 over an opaque white ground: every pixel's alpha is whole.
void ReadBack(cairo_surface_t* surface, TPixels& pixels) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  pixels.Rgb.reserve(std::size_t(pixels.Width) * std::size_t(pixels.Height) * 3);
  for (int y = 0; y < pixels.Height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < pixels.Width; ++x)
      pixels.Rgb.insert(pixels.Rgb.end(), {static_cast<unsigned char>(row[x] >> 16),
                                           static_cast<unsigned char>(row[x] >> 8),
                                           static_cast<unsigned char>(row[x])});
  }
}

int Render(RsvgHandle* handle, int longest, TPixels& pixels, char* error, std::size_t size) {
  const double aspect = AspectOf(handle);
  pixels.Width = aspect >= 1 ? longest : std::max(1, int(std::lround(longest * aspect)));
  pixels.Height = aspect >= 1 ? std::max(1, int(std::lround(longest / aspect))) : longest;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.Width, pixels.Height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const RsvgRectangle viewport{0, 0, double(pixels.Width), double(pixels.Height)};
  GError* failure = nullptr;
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  cairo_destroy(cr);
  if (drawn)
    ReadBack(surface, pixels);
  cairo_surface_destroy(surface);
  if (!drawn) {
    std::snprintf(error, size, "librsvg cannot draw it: %s",
                  failure != nullptr ? failure->message : "no reason given");
    if (failure != nullptr)
      g_error_free(failure);
    return -1;
  }
  return 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
qrmaker_render_svg(const unsigned char* svg, std::size_t size, int longest, qrmaker_rgb_done done,
                   void* context, char* error, std::size_t error_size) {
  if (longest <= 0 || longest > 8192)
    return Fail("the rendered size is out of range", error, error_size);
  GError* failure = nullptr;
  // No base address: librsvg then resolves no reference to another file.
  RsvgHandle* handle = rsvg_handle_new_from_data(svg, gsize(size), &failure);
  if (handle == nullptr) {
    std::snprintf(error, error_size, "not an SVG document librsvg reads: %s",
                  failure != nullptr ? failure->message : "no reason given");
    if (failure != nullptr)
      g_error_free(failure);
    return -1;
  }
  TPixels pixels;
  const int status = Render(handle, longest, pixels, error, error_size);
  g_object_unref(handle);
  if (status == 0)
    done(context, pixels.Rgb.data(), pixels.Width, pixels.Height);
  return status;
}
