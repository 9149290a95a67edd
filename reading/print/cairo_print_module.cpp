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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "area_path.h"
#include "cairo_print_image.h"
#include "print_module.h"

namespace {

// Where cairo's bytes go. An EPS header is held back until it is complete
// and its box replaced (see EpsBoxLines).
struct TSink {
  qrmaker_print_sink Sink;
  void* Context;
  bool HoldHeader = false;
  double WidthPoints = 0, HeightPoints = 0;
  std::string Header;
};

std::string Number(double value) {
  std::string number;
  qrprint::AppendReal(number, value);
  return number;
}

// cairo gives an EPS the ink's box rounded out to whole points, its page
// rounded up to whole points with the picture at the top. The box becomes
// the picture's page, in whole points for readers that know no other and
// exactly beside it, so that a reader cropping to the box adds no
// unpainted strip.
std::string EpsBoxLines(double width, double height) {
  const double pageTop = std::ceil(height); // where cairo puts the picture's top
  const double bottom = pageTop - height;
  return "%%BoundingBox: 0 " + Number(std::floor(bottom)) + ' ' + Number(std::ceil(width)) + ' ' +
         Number(pageTop) + "\n%%HiResBoundingBox: 0 " + Number(bottom) + ' ' + Number(width) + ' ' +
         Number(pageTop) + '\n';
}

bool Send(const TSink& sink, const std::string& bytes) {
  return sink.Sink(sink.Context, reinterpret_cast<const unsigned char*>(bytes.data()),
                   unsigned(bytes.size())) == 0;
}

// Holds the header until its end, then sends it with the box replaced.
bool HoldEpsHeader(TSink& sink, const unsigned char* data, unsigned int length) {
  sink.Header.append(reinterpret_cast<const char*>(data), length);
  const std::size_t end = sink.Header.find("%%EndComments\n");
  if (end == std::string::npos)
    return true;
  const std::size_t box = sink.Header.find("%%BoundingBox:");
  if (box < end) {
    const std::size_t lineEnd = sink.Header.find('\n', box) + 1;
    sink.Header.replace(box, lineEnd - box, EpsBoxLines(sink.WidthPoints, sink.HeightPoints));
  }
  sink.HoldHeader = false;
  const bool sent = Send(sink, sink.Header);
  sink.Header.clear();
  return sent;
}

cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<TSink*>(closure);
  const bool written = sink->HoldHeader ? HoldEpsHeader(*sink, data, length)
                                        : sink->Sink(sink->Context, data, length) == 0;
  return written ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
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

// An EPS page's area as an EPS of its own that cairo places as it is: the
// runs written by our own path writer, not one printf'd coordinate at a
// time. Grid units, y down inside the area's box of width x height.
std::string AreaEps(const qrmaker_print_item& item, const qrmaker_print_rect& box) {
  const int width = box.right - box.left, height = box.bottom - box.top;
  std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 ";
  qrprint::AppendInt(eps, width);
  eps += ' ';
  qrprint::AppendInt(eps, height);
  eps += "\n%%EndComments\n4 dict begin\n"
         "/R { 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath }"
         " bind def\n[1 0 0 -1 ";
  qrprint::AppendInt(eps, -box.left);
  eps += ' ';
  qrprint::AppendInt(eps, height + box.top);
  eps += "] concat\n";
  qrprint::AppendColour(eps, item.rgb, "setrgbcolor newpath\n");
  qrprint::ForEachAreaRect(
      item, [&eps](const qrmaker_print_rect& r) { qrprint::AppendRect(eps, r, " R\n"); });
  eps += "fill end\n";
  return eps;
}

qrmaker_print_rect BoxOf(const qrmaker_print_item& item) {
  qrmaker_print_rect box = item.rects[0];
  for (std::size_t i = 1; i < item.rect_count; ++i) {
    const qrmaker_print_rect& r = item.rects[i];
    box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
           std::max(box.bottom, r.bottom)};
  }
  return box;
}

void FreeString(void* text) {
  delete static_cast<std::string*>(text);
}

// The area painted as an image whose EPS form cairo embeds: one pixel of
// image stretched over the area's box, which the EPS's box fills.
void EmbedArea(cairo_t* cr, const qrmaker_print_item& item) {
  const qrmaker_print_rect box = BoxOf(item);
  auto* eps = new std::string(AreaEps(item, box));
  const std::string params = "bbox=[0 0 " + std::to_string(box.right - box.left) + ' ' +
                             std::to_string(box.bottom - box.top) + ']';
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_EPS,
                              reinterpret_cast<const unsigned char*>(eps->data()), eps->size(),
                              FreeString, eps);
  auto* paramsCopy = new std::string(params);
  cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_EPS_PARAMS,
                              reinterpret_cast<const unsigned char*>(paramsCopy->data()),
                              paramsCopy->size(), FreeString, paramsCopy);
  cairo_save(cr);
  cairo_translate(cr, item.grid_left + double(box.left) * item.grid_step,
                  item.grid_top + double(box.top) * item.grid_step);
  cairo_scale(cr, double(box.right - box.left) * item.grid_step,
              double(box.bottom - box.top) * item.grid_step);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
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
  sink.HoldHeader = true;
  sink.WidthPoints = width;
  sink.HeightPoints = height;
  cairo_surface_t* surface = cairo_ps_surface_create_for_stream(Write, &sink, width, height);
  cairo_ps_surface_set_eps(surface, 1);
  return surface;
}

void Draw(void* context, const qrmaker_print_item* item) {
  auto* cr = static_cast<cairo_t*>(context);
  if (item->image_rgb != nullptr)
    qrprint::PaintImage(cr, *item);
  else if (item->run_count > 0)
    ShowText(cr, *item);
  else if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PS)
    EmbedArea(cr, *item);
  else
    FillArea(cr, *item);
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
  TSink closure{sink, context, false, 0, 0, {}};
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
  // A header that never ended is sent as it is.
  if (status == CAIRO_STATUS_SUCCESS && !closure.Header.empty() && !Send(closure, closure.Header))
    status = CAIRO_STATUS_WRITE_ERROR;
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : Fail(status, error, error_size);
}
