// qrmaker_render_pdf: a PDF page as a viewer shows it, through poppler, so
// that --check reads what was written rather than what was meant.
#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "print_module.h"

namespace {

// Cuts the message to the buffer's size and returns -1, so a caller can report and return in one
// expression.
int Fail(const char* message, char* error, std::size_t size) {
  std::snprintf(error, size, "%s", message);
  return -1;
}

// The ARGB32 pixels over white, as grey.
std::vector<unsigned char> GreyOf(cairo_surface_t* surface, int width, int height) {
  // Cairo may hold drawing back; the flush makes the pixels complete before they are read
  // directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<unsigned char> grey(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    // Rows are found by stride, which may exceed the pixels' width; the grey result has no such
    // padding.
    const auto* row = reinterpret_cast<const unsigned*>(data + std::size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const unsigned p = row[x];
      // The weights add up to 1000, so white stays 255, while pure red gives 255 * 299 / 1000 =
      // 76.
      grey[std::size_t(y) * std::size_t(width) + std::size_t(x)] = static_cast<unsigned char>(
          (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000);
    }
  }
  return grey;
}

int RenderPage(PopplerPage* page, double scale, long long maxPixels, qrmaker_grey_sink sink,
               void* context, char* error, std::size_t errorSize) {
  double widthPt = 0, heightPt = 0;
  poppler_page_get_size(page, &widthPt, &heightPt);
  // Rounded up so that a partial last pixel is kept: 595.3 points at scale 2 give 1191 pixels.
  const int width = int(std::ceil(widthPt * scale));
  const int height = int(std::ceil(heightPt * scale));
  // Widened before multiplying, since 50000 by 50000 would overflow an int.
  if (width <= 0 || height <= 0 || (long long)width * height > maxPixels)
    return Fail("the page is too large to render", error, errorSize);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // A page need not paint its own background. Painting before the scale is set covers the whole
  // surface.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  poppler_page_render(page, cr);
  // A cairo context keeps its first error, so one check here also catches a surface that could not
  // be created.
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (ok) {
    const std::vector<unsigned char> grey = GreyOf(surface, width, height);
    // The buffer lives only until the sink returns.
    sink(context, grey.data(), width, height);
  }
  cairo_surface_destroy(surface);
  return ok ? 0 : Fail("poppler could not render the page", error, errorSize);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
qrmaker_render_pdf(const unsigned char* pdf, std::size_t size, double scale, long long max_pixels,
                   qrmaker_grey_sink sink, void* context, char* error, std::size_t error_size) {
  GBytes* bytes = g_bytes_new(pdf, size);
  GError* failure = nullptr;
  PopplerDocument* document = poppler_document_new_from_bytes(bytes, nullptr, &failure);
  // The document holds its own reference to the bytes.
  g_bytes_unref(bytes);
  if (document == nullptr) {
    // The message is copied out before its GError is freed.
    const int result = Fail(failure != nullptr ? failure->message : "not a PDF", error, error_size);
    if (failure != nullptr)
      g_error_free(failure);
    return result;
  }
  // Stands unless page 0 exists. The text stays in error even when rendering then succeeds, so
  // only the return value tells the outcome.
  int result = Fail("the PDF has no page", error, error_size);
  if (PopplerPage* page = poppler_document_get_page(document, 0)) {
    result = RenderPage(page, scale, max_pixels, sink, context, error, error_size);
    g_object_unref(page);
  }
  g_object_unref(document);
  return result;
}
