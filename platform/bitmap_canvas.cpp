/*
 * Draws filled boxes and text into a memory bitmap. Measuring and rendering both go through the
 * font engine with the current Font; text is painted as a box in BrushColor, then blended towards
 * the font's colour by each pixel's coverage.
 */
#include "bitmap_canvas.h"

#include <algorithm>

#include "font_engine.h"
#include "memory_bitmap.h"
#include "pixel_codec.h"

namespace qr {

void TBitmapCanvas::FillRect(const TRect& r) {
  bitmap_.FillArea(r, BrushColor);
}

int TBitmapCanvas::TextWidth(const std::string& text) {
  return fonts_.Measure(Font, text).Width;
}

int TBitmapCanvas::TextHeight(const std::string& text) {
  return fonts_.Measure(Font, text).Height;
}

void TBitmapCanvas::TextOut(int x, int y, const std::string& text) {
  const TTextMask mask = fonts_.Render(Font, text);
  bitmap_.FillArea({x, y, x + mask.Width, y + mask.Height}, BrushColor);

  // Only the inked pixels need more than the box fill.
  const int top = std::max(0, -y), bottom = std::min(mask.Height, bitmap_.Height() - y);
  // Clips the mask to the bitmap: with x = -3 the columns start at 3, which lands on pixel 0.
  const int left = std::max(0, -x), right = std::min(mask.Width, bitmap_.Width() - x);
  for (int my = top; my < bottom; ++my) {
    for (int mx = left; mx < right; ++mx) {
      const std::uint8_t coverage = mask.At(mx, my);
      if (coverage != 0)
        bitmap_.SetPixel(x + mx, y + my, BlendColor(BrushColor, Font.Color, coverage));
    }
  }
}

} // namespace qr
