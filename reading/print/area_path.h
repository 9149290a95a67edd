// What both print writers share: numbers as PDF and PostScript read them,
// and an area's rectangles with the runs of following rows joined.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "print_module.h"

namespace qrprint {

// Numbers as PDF and PostScript read them: whole numbers as they are,
// others to six decimals without trailing zeros.
inline void AppendInt(std::string& out, long long value) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

inline void AppendReal(std::string& out, double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    AppendInt(out, static_cast<long long>(value));
    return;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.')
    number.pop_back();
  out += number;
}

using TRects = std::vector<qrmaker_print_rect>;

inline bool RowOrder(const qrmaker_print_rect& a, const qrmaker_print_rect& b) {
  return a.top != b.top ? a.top < b.top : a.left < b.left;
}

// Hands out the area's rectangles with runs of one span in rows that follow
// each other joined into one rectangle, each as soon as it is complete; they
// cover the same pixels. rects are in rows from the top, each row from the
// left, as a picture's runs are drawn.
template <typename TEach>
void ForEachMergedRect(const qrmaker_print_rect* rects, std::size_t count, TEach each) {
  TRects open, next; // the rectangles that reach the row before, by left
  std::size_t row = 0;
  while (row < count) {
    std::size_t end = row;
    while (end < count && rects[end].top == rects[row].top)
      ++end;
    // Both open and the row are in order: one pass pairs each run with the
    // open rectangle of the same span that ends where the run begins.
    std::size_t o = 0;
    next.clear();
    for (std::size_t i = row; i < end; ++i) {
      qrmaker_print_rect r = rects[i];
      while (o < open.size() && open[o].left < r.left)
        each(open[o++]);
      if (o < open.size() && open[o].left == r.left && open[o].right == r.right &&
          open[o].bottom == r.top)
        r.top = open[o++].top;
      next.push_back(r);
    }
    while (o < open.size())
      each(open[o++]);
    open.swap(next);
    row = end;
  }
  for (const qrmaker_print_rect& r : open)
    each(r);
}

// A rectangle in grid units: "x y w h <op>".
inline void AppendRect(std::string& out, const qrmaker_print_rect& r, const char* op) {
  AppendInt(out, r.left);
  out += ' ';
  AppendInt(out, r.top);
  out += ' ';
  AppendInt(out, r.right - r.left);
  out += ' ';
  AppendInt(out, r.bottom - r.top);
  out += op;
}

// A colour 0xRRGGBB as three numbers from 0 to 1, then op.
inline void AppendColour(std::string& out, unsigned rgb, const char* op) {
  for (int shift : {16, 8, 0}) {
    AppendReal(out, ((rgb >> shift) & 0xFF) / 255.0);
    out += ' ';
  }
  out += op;
}

// The area's rectangles, merged as ForEachMergedRect does; rectangles out
// of row order are put in order first.
template <typename TEach> void ForEachAreaRect(const qrmaker_print_item& item, TEach each) {
  const qrmaker_print_rect* rects = item.rects;
  const std::size_t count = item.rect_count;
  if (std::is_sorted(rects, rects + count, RowOrder)) {
    ForEachMergedRect(rects, count, each);
  } else {
    TRects sorted(rects, rects + count);
    std::sort(sorted.begin(), sorted.end(), RowOrder);
    ForEachMergedRect(sorted.data(), count, each);
  }
}

} // namespace qrprint
