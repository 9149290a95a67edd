/*
 * Copies an item's packed RGB bytes into a cairo image surface and paints that surface stretched
 * over the item's box. The surface carries an identifier made from the pixels' address, by which
 * cairo recognises a repeated image. Different images in one document must therefore not reuse the
 * same buffer.
 */
#include "cairo_print_image.h"

#include <cstdint>
#include <string>

namespace qrprint {

namespace {

void FreeString(void* text) {
  delete static_cast<std::string*>(text);
}

// cairo's RGB24 pixels: a native 32-bit word 0x00RRGGBB each.
cairo_surface_t* SurfaceOf(const qrmaker_print_item& item) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, item.image_width, item.image_height);
  // Returned in its error state; using it as a source passes the error to the context.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    return surface;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* rgb = item.image_rgb;
  for (int y = 0; y < item.image_height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < item.image_width; ++x, rgb += 3)
      row[x] = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
  }
  // Tells cairo that the pixels were changed behind its back.
  cairo_surface_mark_dirty(surface);
  // The same pixels are the same image: cairo writes it once.
  auto* id = new std::string("qrmaker-image-" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(item.image_rgb)));
  // cairo calls FreeString when it drops the data, so the string must stay on the heap.
  cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID,
                              reinterpret_cast<const unsigned char*>(id->data()), id->size(),
                              FreeString, id);
  return surface;
}

} // namespace

void PaintImage(cairo_t* cr, const qrmaker_print_item& item) {
  const qrmaker_print_rect& box = item.image_box;
  // Also keeps the divisions below from meeting zero.
  if (item.image_width <= 0 || item.image_height <= 0 || box.right <= box.left ||
      box.bottom <= box.top)
    return;
  cairo_surface_t* image = SurfaceOf(item);
  cairo_save(cr);
  cairo_translate(cr, box.left, box.top);
  cairo_scale(cr, double(box.right - box.left) / item.image_width,
              double(box.bottom - box.top) / item.image_height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_rectangle(cr, 0, 0, item.image_width, item.image_height);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

} // namespace qrprint
