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

// A logo is a shape, not a line: one side more than this many times the
// other is refused.
constexpr double MaxAspect = 20;

// The document's width over its height, from its size in pixels, else from
// its view box; 0 with a message when it states no usable size.
double AspectOf(RsvgHandle* handle, char* error, std::size_t size) {
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
  double width = 0, height = 0;
  const bool absolute = rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
  if (absolute && hasWidth && hasHeight) {
    // width and height both given in absolute units.
  } else if (hasViewBox) {
    width = box.width;
    height = box.height;
  } else {
    Fail("an SVG logo needs a size: width and height, or a viewBox", error, size);
    return 0;
  }
  if (!(width > 0 && height > 0)) {
    std::snprintf(error, size, "an SVG logo of %g x %g has no area", width, height);
    return 0;
  }
  const double aspect = width / height;
  if (aspect > MaxAspect || aspect < 1 / MaxAspect) {
    std::snprintf(error, size,
                  "an SVG logo of %g x %g is no logo shape (one side more than %g times the other)",
                  width, height, MaxAspect);
    return 0;
  }
  return aspect;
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
  const double aspect = AspectOf(handle, error, size);
  if (aspect == 0)
    return -1;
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
  // No base address: librsvg then loads nothing outside the document, no
  // file and nothing from the network (an href, a url(), a style sheet,
  // an XInclude or an external entity all need one to be resolved).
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
