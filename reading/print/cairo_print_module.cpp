// qrmaker_print: the page through cairo's PDF and PostScript surfaces. Areas
// are one path each, filled with the nonzero rule, so the runs of a symbol
// meet without seams; texts are shown in the font files named, which cairo
// embeds (subset, with the characters' Unicode values, so a viewer can
// select and search them).
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "print_module.h"

namespace {

struct TSink {
  qrmaker_print_sink Sink;
  void* Context;
};

cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
  const auto* sink = static_cast<const TSink*>(closure);
  return sink->Sink(sink->Context, data, length) == 0 ? CAIRO_STATUS_SUCCESS
                                                      : CAIRO_STATUS_WRITE_ERROR;
}

void SetColour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

// Runs of one height are one stroke along their middle; the whole area is
// one path either way, painted at once.
void FillArea(cairo_t* cr, const qrmaker_print_item& item) {
  cairo_save(cr);
  cairo_translate(cr, item.grid_left, item.grid_top);
  cairo_scale(cr, item.grid_step, item.grid_step);
  cairo_new_path(cr);
  const int height = item.rect_count > 0 ? item.rects[0].bottom - item.rects[0].top : 0;
  for (std::size_t i = 0; i < item.rect_count; ++i) {
    const qrmaker_print_rect& r = item.rects[i];
    if (item.one_row_high) {
      cairo_move_to(cr, r.left, r.top + height / 2.0);
      cairo_line_to(cr, r.right, r.top + height / 2.0);
    } else {
      cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  }
  SetColour(cr, item.rgb);
  if (item.one_row_high) {
    cairo_set_line_width(cr, height);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
  } else {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The face of one file, as fontconfig names it.
cairo_font_face_t* FaceOfFile(const char* file, int index) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file));
  FcPatternAddInteger(pattern, FC_INDEX, index);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  return face;
}

void ShowText(cairo_t* cr, const qrmaker_print_item& item) {
  SetColour(cr, item.rgb);
  cairo_move_to(cr, item.x, item.baseline);
  for (std::size_t i = 0; i < item.run_count; ++i) {
    const qrmaker_print_run& run = item.runs[i];
    cairo_font_face_t* face = FaceOfFile(run.font_file, run.face_index);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, item.em_pixels);
    cairo_show_text(cr, run.utf8); // moves the point to the end of the run
    cairo_font_face_destroy(face);
  }
}

cairo_surface_t* Surface(int kind, double width, double height, TSink& sink) {
  if (kind == qrmaker_print_pdf)
    return cairo_pdf_surface_create_for_stream(Write, &sink, width, height);
  cairo_surface_t* surface = cairo_ps_surface_create_for_stream(Write, &sink, width, height);
  cairo_ps_surface_set_eps(surface, 1);
  return surface;
}

void Draw(void* context, const qrmaker_print_item* item) {
  auto* cr = static_cast<cairo_t*>(context);
  if (item->run_count == 0)
    FillArea(cr, *item);
  else
    ShowText(cr, *item);
}

int Fail(cairo_status_t status, char* error, std::size_t size) {
  std::snprintf(error, size, "cairo: %s", cairo_status_to_string(status));
  return -1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
qrmaker_print(int kind, int width, int height, double points_per_pixel, qrmaker_print_source source,
              void* source_context, qrmaker_print_sink sink, void* context, char* error,
              std::size_t error_size) {
  TSink closure{sink, context};
  cairo_surface_t* surface =
      Surface(kind, width * points_per_pixel, height * points_per_pixel, closure);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, points_per_pixel, points_per_pixel);
  source(source_context, Draw, cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS)
    status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : Fail(status, error, error_size);
}
