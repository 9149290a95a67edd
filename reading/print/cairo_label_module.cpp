// qrmaker_print_labels: label sheets through cairo's PDF, PostScript, SVG
// and image surfaces. The user space is millimetres; a symbol is one path
// of its rows' runs, painted at once, so its modules meet without seams;
// captions are real text in the font files named (embedded by cairo as
// subsets, selectable and searchable).
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "label_print_module.h"

namespace {

// A point is 1/72 inch, so 210 mm comes to about 595.28 points. Dividing by it turns a size in
// points into millimetres.
constexpr double PointsPerMm = 72 / 25.4;

// Passed to cairo and libpng as a bare pointer, so it must outlive the surface or stream that
// writes through it; cairo still writes while a surface is being finished.
struct TSink {
  qrmaker_print_sink Sink;
  void* Context;
};

// A nonzero answer from the sink becomes a cairo write error, which sticks to the surface and is
// reported by Finish.
cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
  const auto* sink = static_cast<const TSink*>(closure);
  return sink->Sink(sink->Context, data, length) == 0 ? CAIRO_STATUS_SUCCESS
                                                      : CAIRO_STATUS_WRITE_ERROR;
}

void SetColour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

// Faces by file, made once: a sheet shows the same few faces thousands of times.
class TFaces {
public:
  // Scaled fonts hold their own references to their faces, so the two maps can be emptied in
  // either order.
  ~TFaces() {
    for (auto& [key, face] : FFaces)
      cairo_font_face_destroy(face);
    for (auto& [key, font] : FMeasuring)
      cairo_scaled_font_destroy(font);
  }
  // The map keeps the reference, so callers must not destroy the face they get. The index is part
  // of the key because one font file can hold several faces. Whatever cairo returns is kept, an
  // error face included.
  cairo_font_face_t* Face(const char* file, int index) {
    const auto key = std::pair(std::string(file), index);
    if (const auto it = FFaces.find(key); it != FFaces.end())
      return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file));
    FcPatternAddInteger(pattern, FC_INDEX, index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    return FFaces[key] = face;
  }
  // Unhinted, as the vector surfaces lay text out, at a size large enough
  // that the advances carry no rounding.
  cairo_scaled_font_t* Measuring(const char* file, int index) {
    const auto key = std::pair(std::string(file), index);
    if (const auto it = FMeasuring.find(key); it != FMeasuring.end())
      return it->second;
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, MeasureSize, MeasureSize);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* font =
        cairo_scaled_font_create(Face(file, index), &size, &identity, options);
    cairo_font_options_destroy(options);
    return FMeasuring[key] = font;
  }
  // With an identity matrix, an advance of half an em measures 500 at this size;
  // qrmaker_label_advance divides it out again.
  static constexpr double MeasureSize = 1000;

private:
  std::map<std::pair<std::string, int>, cairo_font_face_t*> FFaces;
  std::map<std::pair<std::string, int>, cairo_scaled_font_t*> FMeasuring;
};

TFaces& Faces() {
  static TFaces faces;
  return faces;
}

// Each row's runs of dark modules are one stroke a module wide along the
// row's middle: the whole symbol is one path painted at once, in module
// units, so a PDF holds it as small whole numbers.
void FillSymbol(cairo_t* cr, const qrmaker_label_symbol& s) {
  cairo_save(cr);
  cairo_translate(cr, s.x, s.y);
  // Translating first keeps x and y in millimetres; after the scale one unit is one module. With x
  // = 10 and module_mm = 0.5, column 4 starts at 12 mm.
  cairo_scale(cr, s.module_mm, s.module_mm);
  cairo_new_path(cr);
  for (int y = 0; y < s.height; ++y) {
    const unsigned char* row = s.dark + std::size_t(y) * std::size_t(s.width);
    for (int x = 0; x < s.width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      // x stops at the first light module or the row's end, so the run is half-open: the row 0 1 1
      // 1 0 1 gives strokes from 1 to 4 and from 5 to 6.
      const int start = x;
      while (x < s.width && row[x])
        ++x;
      cairo_move_to(cr, start, y + 0.5);
      cairo_line_to(cr, x, y + 0.5);
    }
  }
  SetColour(cr, s.rgb);
  // The width is taken in the user space in force at the stroke, so the stroke has to come before
  // the restore. One unit centred on y + 0.5 covers the row exactly from y to y + 1.
  cairo_set_line_width(cr, 1);
  // A square or round cap would lengthen each run by half a module at both ends and close gaps one
  // module wide.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ShowText(cairo_t* cr, const qrmaker_label_text& t) {
  SetColour(cr, t.rgb);
  // Set once for the whole line: each run starts where the one before it ended, so runs must be
  // shown in order.
  cairo_move_to(cr, t.x, t.baseline);
  for (std::size_t i = 0; i < t.run_count; ++i) {
    cairo_set_font_face(cr, Faces().Face(t.runs[i].font_file, t.runs[i].face_index));
    // The user space is millimetres, so a 10 pt text is set at about 3.53.
    cairo_set_font_size(cr, t.size_pt / PointsPerMm);
    cairo_show_text(cr, t.runs[i].utf8); // moves the point to the end of the run
  }
}

void RoundedRectangle(cairo_t* cr, const qrmaker_label_outline& o) {
  // The radius is held to half the shorter side so that the corner arcs cannot overlap: a 10 x 4
  // box with radius 3 gets 2, which makes its ends half circles.
  const double r = std::fmin(o.radius, std::fmin(o.width, o.height) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, o.x, o.y, o.width, o.height);
    return;
  }
  // Starts without a current point, so no line leads into the first arc. With y pointing down the
  // arcs run clockwise from the top right; cairo joins them with the straight sides, and closing
  // the path adds the top one.
  cairo_new_sub_path(cr);
  cairo_arc(cr, o.x + o.width - r, o.y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, o.x + o.width - r, o.y + o.height - r, r, 0, M_PI / 2);
  cairo_arc(cr, o.x + r, o.y + o.height - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, o.x + r, o.y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void StrokeOutline(cairo_t* cr, const qrmaker_label_outline& o) {
  cairo_new_path(cr);
  if (o.ellipse) {
    cairo_save(cr);
    cairo_translate(cr, o.x + o.width / 2, o.y + o.height / 2);
    cairo_scale(cr, o.width / 2, o.height / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its shape after the restore, while the pen goes back to millimetres. Stroked
    // under the unequal scale, the line would be thicker along the longer axis.
    cairo_restore(cr);
  } else {
    RoundedRectangle(cr, o);
  }
  SetColour(cr, o.rgb);
  cairo_set_line_width(cr, o.line_mm);
  cairo_stroke(cr);
}

void StrokeLine(cairo_t* cr, const qrmaker_label_line& l) {
  cairo_new_path(cr);
  cairo_move_to(cr, l.x1, l.y1);
  cairo_line_to(cr, l.x2, l.y2);
  SetColour(cr, l.rgb);
  cairo_set_line_width(cr, l.line_mm);
  cairo_stroke(cr);
}

void DrawPage(cairo_t* cr, const qrmaker_label_page& page) {
  // Later items cover earlier ones, so this order keeps symbols above outlines and lines, and
  // captions above everything.
  for (std::size_t i = 0; i < page.outline_count; ++i)
    StrokeOutline(cr, page.outlines[i]);
  for (std::size_t i = 0; i < page.line_count; ++i)
    StrokeLine(cr, page.lines[i]);
  for (std::size_t i = 0; i < page.symbol_count; ++i)
    FillSymbol(cr, page.symbols[i]);
  for (std::size_t i = 0; i < page.text_count; ++i)
    ShowText(cr, page.texts[i]);
}

int Fail(const char* what, char* error, std::size_t size) {
  std::snprintf(error, size, "%s", what);
  return -1;
}

int Fail(cairo_status_t status, char* error, std::size_t size) {
  std::snprintf(error, size, "cairo: %s", cairo_status_to_string(status));
  return -1;
}

// The surface keeps the sink's address until it is finished. A kind that is neither PDF nor SVG
// becomes EPS. A surface that could not be made is still returned, in an error state that drawing
// on it carries along to the status checks.
cairo_surface_t* VectorSurface(int kind, double width, double height, TSink& sink) {
  if (kind == qrmaker_labels_pdf)
    return cairo_pdf_surface_create_for_stream(Write, &sink, width, height);
  if (kind == qrmaker_labels_svg) // sized in points, the surface's own unit
    return cairo_svg_surface_create_for_stream(Write, &sink, width, height);
  cairo_surface_t* surface = cairo_ps_surface_create_for_stream(Write, &sink, width, height);
  // Has to be set before anything is drawn on the page.
  cairo_ps_surface_set_eps(surface, 1);
  return surface;
}

// The pages drawn one after another on one surface.
int DrawPages(cairo_surface_t* surface, double scale, bool white, bool allPages,
              qrmaker_label_next_page next, void* context, char* error, std::size_t size) {
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  int got = 0;
  // Without allPages the body runs once, so next is asked for a single page and later ones stay
  // unread.
  for (bool first = true; first || allPages; first = false) {
    // Zeroed for each call, so a list the callback leaves alone counts as empty.
    qrmaker_label_page page{};
    got = next(context, &page);
    if (got != 1)
      break;
    if (white) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
    }
    DrawPage(cr, page);
    // Emits the page and starts the next one blank. A single page is left for cairo_surface_finish
    // to emit.
    if (allPages)
      cairo_show_page(cr);
    // Stops pulling pages once cairo has failed, since an error on the context never clears.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
      break;
  }
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // A stop by the callback takes precedence over cairo's status. Running out of pages, even before
  // the first, is not an error here.
  if (got < 0)
    return Fail("stopped", error, size);
  return status == CAIRO_STATUS_SUCCESS ? 0 : Fail(status, error, size);
}

// Runs after failed drawing too, to release the surface. Finishing writes what cairo held back,
// such as a PDF's fonts and trailer, so the sink is still called here and the status counts only
// afterwards. An earlier failure keeps its own message.
int Finish(cairo_surface_t* surface, int drawn, char* error, std::size_t size) {
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (drawn != 0)
    return drawn;
  return status == CAIRO_STATUS_SUCCESS ? 0 : Fail(status, error, size);
}

// ---- PNG pages -------------------------------------------------------------

// The rows a band holds: about 64 MB of pixels, so that a page at any
// resolution is drawn in a bounded space.
constexpr std::size_t BandBytes = std::size_t(64) << 20;

// libpng requires that its error handler does not return; the exception ends up in WriteRaster's
// catch.
[[noreturn]] void ThrowPngError(png_structp, png_const_charp message) {
  throw std::runtime_error(std::string("PNG: ") + message);
}
void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng's write callback has no return value, so a refusal by the sink is thrown.
void WritePngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<TSink*>(png_get_io_ptr(png));
  if (sink->Sink(sink->Context, data, unsigned(length)) != 0)
    throw std::runtime_error("the PNG could not be written");
}
// Given a null flush function, libpng would use its default, which takes the io pointer for a
// FILE.
void FlushNothing(png_structp) {}

// libpng's write structures, freed on every path.
class TPngStream {
public:
  explicit TPngStream(TSink& sink)
      : FPng(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError,
                                     IgnorePngWarning)) {
    if (FPng == nullptr)
      throw std::runtime_error("no memory for libpng");
    FInfo = png_create_info_struct(FPng);
    if (FInfo == nullptr) {
      // The destructor does not run when a constructor throws, so the first structure is freed
      // here.
      png_destroy_write_struct(&FPng, nullptr);
      throw std::runtime_error("no memory for libpng");
    }
    png_set_write_fn(FPng, &sink, WritePngBytes, FlushNothing);
  }
  ~TPngStream() { png_destroy_write_struct(&FPng, &FInfo); }
  // A copy would free the same libpng structures twice.
  TPngStream(const TPngStream&) = delete;
  TPngStream& operator=(const TPngStream&) = delete;

  // 8-bit RGB rows, with the resolution in a pHYs chunk.
  void Header(int width, int height, double dpi) {
    png_set_IHDR(FPng, FInfo, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PNG stores whole pixels per metre: 300 dpi becomes 11811.
    const auto perMetre = png_uint_32(std::lround(dpi * 1000 / 25.4));
    png_set_pHYs(FPng, FInfo, perMetre, perMetre, PNG_RESOLUTION_METER);
    // Writes everything ahead of the pixels, so it must precede the first Row; End may follow only
    // when all height rows are in.
    png_write_info(FPng, FInfo);
  }
  void Row(const unsigned char* row) { png_write_row(FPng, row); }
  void End() { png_write_end(FPng, FInfo); }

private:
  png_structp FPng;
  png_infop FInfo = nullptr;
};

// The first page drawn band by band over white and each band's rows handed
// on as drawn (to libpng, or as grey bytes): the page is never whole in
// memory.
int WriteRaster(bool png, double widthMm, double heightMm, double dpi, qrmaker_label_next_page next,
                void* context, TSink& sink, char* error, std::size_t size) {
  const double scale = dpi / 25.4;
  // Rounded to the nearest pixel: 50 mm at 300 dpi is 590.55, so 591.
  const int width = int(std::lround(widthMm * scale));
  const int height = int(std::lround(heightMm * scale));
  if (width < 1 || height < 1)
    return Fail("the page has no pixels at this resolution", error, size);
  // Asked for once but drawn again for each band, so what it points to has to last through the
  // whole loop.
  qrmaker_label_page page{};
  const int got = next(context, &page);
  if (got < 0)
    return Fail("stopped", error, size);
  if (got == 0)
    return Fail("no page to write", error, size);
  // RGB24 takes 4 bytes a pixel: a page 10000 pixels wide gets 1677 rows a band. The clamp gives a
  // very wide page at least one row and a small page no more than its height.
  const int bandRows =
      int(std::clamp<std::size_t>(BandBytes / (std::size_t(width) * 4), 1, std::size_t(height)));
  cairo_surface_t* band = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, bandRows);
  if (cairo_surface_status(band) != CAIRO_STATUS_SUCCESS) {
    const cairo_status_t status = cairo_surface_status(band);
    cairo_surface_destroy(band);
    return Fail(status, error, size);
  }
  int result = 0;
  try {
    std::optional<TPngStream> stream;
    if (png) {
      stream.emplace(sink);
      stream->Header(width, height, dpi);
    }
    std::vector<unsigned char> row(std::size_t(width) * (png ? 3 : 1));
    for (int top = 0; top < height && result == 0; top += bandRows) {
      cairo_t* cr = cairo_create(band);
      // The band is reused, so the white also wipes the rows drawn before.
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      // Shifts in whole pixels, so it comes before the scale. With 1677 rows a band, the second
      // moves the page up by 1677 and its row 1677 lands on the band's first.
      cairo_translate(cr, 0, -top);
      cairo_scale(cr, scale, scale);
      DrawPage(cr, page);
      const cairo_status_t status = cairo_status(cr);
      cairo_destroy(cr);
      if (status != CAIRO_STATUS_SUCCESS) {
        result = Fail(status, error, size);
        break;
      }
      // Drawing must be flushed before the pixels are read directly.
      cairo_surface_flush(band);
      const unsigned char* pixels = cairo_image_surface_get_data(band);
      const int stride = cairo_image_surface_get_stride(band);
      // The last band may reach past the page; its surplus rows are skipped.
      for (int y = 0; y < bandRows && top + y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
          const unsigned r = (in[x] >> 16) & 0xFF, g = (in[x] >> 8) & 0xFF, b = in[x] & 0xFF;
          if (png) {
            row[std::size_t(x) * 3] = static_cast<unsigned char>(r);
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(g);
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(b);
          } else {
            // The weights add up to 1000, so white stays 255; pure red gives 76.
            row[std::size_t(x)] = static_cast<unsigned char>((r * 299 + g * 587 + b * 114) / 1000);
          }
        }
        if (stream)
          stream->Row(row.data());
        else if (sink.Sink(sink.Context, row.data(), unsigned(row.size())) != 0)
          throw std::runtime_error("the rows could not be handed on");
      }
    }
    if (result == 0 && stream)
      stream->End();
  } catch (const std::exception& e) {
    // Exceptions, running out of memory included, become an error text here, so they do not pass
    // through the C entry point.
    result = Fail(e.what(), error, size);
  }
  cairo_surface_destroy(band);
  return result;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
qrmaker_print_labels(int kind, double width_mm, double height_mm, double dpi,
                     qrmaker_label_next_page next_page, void* page_context, qrmaker_print_sink sink,
                     void* sink_context, char* error, std::size_t error_size) {
  TSink closure{sink, sink_context};
  if (kind == qrmaker_labels_png || kind == qrmaker_labels_grey)
    return WriteRaster(kind == qrmaker_labels_png, width_mm, height_mm, dpi, next_page,
                       page_context, closure, error, error_size);
  cairo_surface_t* surface =
      VectorSurface(kind, width_mm * PointsPerMm, height_mm * PointsPerMm, closure);
  // This scale lets the pages be drawn in millimetres on a surface sized in points.
  const int drawn = DrawPages(surface, PointsPerMm, false, kind == qrmaker_labels_pdf, next_page,
                              page_context, error, error_size);
  return Finish(surface, drawn, error, error_size);
}

extern "C" __attribute__((visibility("default"))) double
qrmaker_label_advance(const char* font_file, int face_index, unsigned code_point) {
  cairo_scaled_font_t* font = Faces().Measuring(font_file, face_index);
  // A font file that cannot be used shows up here as an error status on the scaled font.
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
    return -1;
  // At most four bytes are filled below, so the zeroes always end the string. U+20AC becomes E2 82
  // AC.
  char utf8[8] = {};
  const unsigned cp = code_point;
  if (cp < 0x80) {
    utf8[0] = char(cp);
  } else if (cp < 0x800) {
    utf8[0] = char(0xC0 | (cp >> 6));
    utf8[1] = char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    utf8[0] = char(0xE0 | (cp >> 12));
    utf8[1] = char(0x80 | ((cp >> 6) & 0x3F));
    utf8[2] = char(0x80 | (cp & 0x3F));
  } else {
    utf8[0] = char(0xF0 | (cp >> 18));
    utf8[1] = char(0x80 | ((cp >> 12) & 0x3F));
    utf8[2] = char(0x80 | ((cp >> 6) & 0x3F));
    utf8[3] = char(0x80 | (cp & 0x3F));
  }
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(font, utf8, &extents);
  // From units of the measuring size to ems, which are points at a size of one point, then to
  // millimetres: 500 gives 0.5 and then about 0.176.
  return extents.x_advance / TFaces::MeasureSize / PointsPerMm;
}
