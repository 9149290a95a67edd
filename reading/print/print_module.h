// The print module: PDF and PostScript pages drawn by our own writer or by
// cairo behind plain C entry points.
//
// Only -o .pdf and .eps need it (and --check of a PDF reads it back with
// poppler), so qrmaker-cli loads it, with the libraries it brings, when such
// a file is written, not at every start.
// Nothing but C types crosses the boundary.
#pragma once

#include <cstddef>

extern "C" {

struct qrmaker_print_rect {
  int left, top, right, bottom; // grid units, right and bottom excluded
};

// One glyph of a run: the code point it stands for, its index in the
// run's face, and where the pen is before it, in pixels from the line's
// start, as the picture's bitmap places it.
struct qrmaker_print_glyph {
  unsigned code_point;
  unsigned index;
  double pen;
};

// A piece of a text line drawn in one font file, from where the last piece
// ended (the first from the line's start). glyphs, when given, place each of
// its code points (one each, in order); embolden and oblique ask for the
// bold and slant the face lacks.
struct qrmaker_print_run {
  const char* utf8;
  const char* font_file;
  int face_index;
  const qrmaker_print_glyph* glyphs;
  std::size_t glyph_count;
  int embolden, oblique;
};

// A filled area (run_count 0) or a line of text, in colour rgb (0xRRGGBB).
// An area's rectangles are on a grid of grid_step pixels from (grid_left,
// grid_top); with one_row_high they all have the same height and may be
// drawn as strokes of that width, which keeps the file small.
struct qrmaker_print_item {
  unsigned rgb;
  const qrmaker_print_rect* rects;
  std::size_t rect_count;
  int grid_left, grid_top, grid_step, one_row_high;
  int x, baseline;  // text: where the line starts, in pixels
  double em_pixels; // text: the font size
  const qrmaker_print_run* runs;
  std::size_t run_count;
  // An image when image_rgb is set: image_width x image_height pixels of
  // red, green and blue bytes, rows from the top, stretched over image_box
  // (pixels). The same image_rgb given again is the same image, so a sheet
  // embeds it once.
  const unsigned char* image_rgb;
  int image_width, image_height;
  qrmaker_print_rect image_box;
};

// Receives the file's bytes as they are made; 0 to go on.
typedef int (*qrmaker_print_sink)(void* context, const unsigned char* data, unsigned length);

enum { qrmaker_print_pdf = 0, qrmaker_print_eps = 1 };

// Draws one item on the page; the item and what it points to need last only
// for the call.
typedef void (*qrmaker_print_draw)(void* draw_context, const qrmaker_print_item* item);
// Hands every item of the page to draw, in drawing order, one at a time, so
// that a page of millions of rectangles is never whole in memory.
typedef void (*qrmaker_print_source)(void* source_context, qrmaker_print_draw draw,
                                     void* draw_context);

// Draws the items source gives on one page of width x height pixels, each
// pixel points_per_pixel points, and hands the file to sink as it is made.
// 0 when written; -1 with a message in error (error_size bytes, ended by a
// zero) when not.
int qrmaker_print(int kind, int width, int height, double points_per_pixel,
                  qrmaker_print_source source, void* source_context, qrmaker_print_sink sink,
                  void* context, char* error, std::size_t error_size);
typedef int (*qrmaker_print_function)(int, int, int, double, qrmaker_print_source, void*,
                                      qrmaker_print_sink, void*, char*, std::size_t);

// As qrmaker_print, for a page without images, written without cairo: much
// faster for sheets of many large symbols. Every text run must give its
// glyphs, from a face with outlines, which are drawn from the font file
// (FreeType) as fonts of their own, with each character's Unicode value for
// selecting and searching.
int qrmaker_print_paths(int kind, int width, int height, double points_per_pixel,
                        qrmaker_print_source source, void* source_context, qrmaker_print_sink sink,
                        void* context, char* error, std::size_t error_size);

// Receives the first page of a PDF as grey, width x height bytes row by row.
typedef void (*qrmaker_grey_sink)(void* context, const unsigned char* grey, int width, int height);

// Renders the first page of the PDF in memory over white (poppler), scale
// pixels per point, at most max_pixels pixels. 0 when rendered; -1 with a
// message in error when not.
int qrmaker_render_pdf(const unsigned char* pdf, std::size_t size, double scale,
                       long long max_pixels, qrmaker_grey_sink sink, void* context, char* error,
                       std::size_t error_size);
typedef int (*qrmaker_render_pdf_function)(const unsigned char*, std::size_t, double, long long,
                                           qrmaker_grey_sink, void*, char*, std::size_t);
}

// The module's file name, in the folder QRMAKER_READER_FOLDER (relative to
// the program's own folder), beside the reader module.
inline constexpr const char* PrintModuleName = "qrmaker-cairo-print.so";
inline constexpr const char* PrintEntryName = "qrmaker_print";
inline constexpr const char* PrintPathsEntryName = "qrmaker_print_paths";
inline constexpr const char* RenderPdfEntryName = "qrmaker_render_pdf";
