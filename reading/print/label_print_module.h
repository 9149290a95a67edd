// Label sheets drawn by cairo behind plain C entry points, in the print
// module beside qrmaker_print: pages of symbols, caption lines and outlines
// placed in millimetres, pulled one page at a time so that a batch of any
// length is never whole in memory.
#pragma once

#include <cstddef>

#include "print_module.h"

extern "C" {

// A piece of a caption line in one font file, drawn from where the last
// piece ended.
struct qrmaker_label_run {
  const char* utf8;
  const char* font_file;
  int face_index;
};

struct qrmaker_label_text {
  double x, baseline; // millimetres from the page's top-left corner
  double size_pt;
  unsigned rgb;
  const qrmaker_label_run* runs;
  std::size_t run_count;
};

// width x height modules row by row, one byte each (not 0: dark), the
// first module's top-left corner at (x, y), each module_mm on a side.
struct qrmaker_label_symbol {
  double x, y, module_mm;
  int width, height;
  const unsigned char* dark;
  unsigned rgb;
};

// A label's edge, stroked: a rectangle with rounded corners, or an ellipse.
struct qrmaker_label_outline {
  double x, y, width, height, radius;
  int ellipse;
  double line_mm;
  unsigned rgb;
};

struct qrmaker_label_line {
  double x1, y1, x2, y2;
  double line_mm;
  unsigned rgb;
};

struct qrmaker_label_page {
  const qrmaker_label_symbol* symbols;
  std::size_t symbol_count;
  const qrmaker_label_text* texts;
  std::size_t text_count;
  const qrmaker_label_outline* outlines;
  std::size_t outline_count;
  const qrmaker_label_line* lines;
  std::size_t line_count;
};

// Fills page with the next page: 1 when there is one, 0 at the end, -1 to
// stop (the caller keeps why). What page points to must last until the next
// call.
typedef int (*qrmaker_label_next_page)(void* context, qrmaker_label_page* page);

enum {
  qrmaker_labels_pdf = 0,
  qrmaker_labels_eps = 1,
  qrmaker_labels_svg = 2,
  qrmaker_labels_png = 3,
  qrmaker_labels_grey = 4 // the page's grey bytes, row after row, as they are drawn
};

// Writes the pages next_page gives on paper of width x height millimetres,
// handing the file to sink as it is made: every page into one PDF, or the
// first page alone as EPS, SVG or PNG over white (dpi pixels per inch,
// written in its pHYs chunk; drawn in bands of rows, so that its memory
// does not grow with the resolution).
// 0 when written; -1 with a message in error when not (or when next_page
// stopped).
int qrmaker_print_labels(int kind, double width_mm, double height_mm, double dpi,
                         qrmaker_label_next_page next_page, void* page_context,
                         qrmaker_print_sink sink, void* sink_context, char* error,
                         std::size_t error_size);
typedef int (*qrmaker_print_labels_function)(int, double, double, double, qrmaker_label_next_page,
                                             void*, qrmaker_print_sink, void*, char*, std::size_t);

// The advance of code point in the font file's face, in millimetres at a
// size of one point, as qrmaker_print_labels draws it; -1 when the file
// cannot be used.
double qrmaker_label_advance(const char* font_file, int face_index, unsigned code_point);
typedef double (*qrmaker_label_advance_function)(const char*, int, unsigned);
}

inline constexpr const char* PrintLabelsEntryName = "qrmaker_print_labels";
inline constexpr const char* LabelAdvanceEntryName = "qrmaker_label_advance";
