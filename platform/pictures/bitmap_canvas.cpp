#include "bitmap_canvas.h"

#include <algorithm>

#include "font_engine.h"
#include "memory_bitmap.h"
#include "pixel_codec.h"

namespace qr {

void TBitmapCanvas::FillRect(const TRect& r) {
  FBitmap.FillArea(r, BrushColor);
}

int TBitmapCanvas::TextWidth(const std::string& text) {
  return FFonts.Measure(Font, text).Width;
}

int TBitmapCanvas::TextHeight(const std::string&) {
  return FFonts.LineHeight(Font);
}

// Only the part of the text box inside the bitmap is filled and rendered, so
// a long text far outside the picture costs nothing.
void TBitmapCanvas::TextOut(int x, int y, const std::string& text) {
  const TTextExtent extent = FFonts.Measure(Font, text);
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right =
      std::min<std::int64_t>(std::int64_t(x) + extent.Width, FBitmap.Width());
  const std::int64_t bottom =
      std::min<std::int64_t>(std::int64_t(y) + extent.Height, FBitmap.Height());
  if (left >= right || top >= bottom)
    return;
  FBitmap.FillArea({int(left), int(top), int(right), int(bottom)}, BrushColor);

  const TTextMask mask = FFonts.Render(
      Font, text, {int(left - x), int(top - y), int(right - left), int(bottom - top)});
  // Only the inked pixels need more than the box fill.
  for (int my = 0; my < mask.Height; ++my) {
    for (int mx = 0; mx < mask.Width; ++mx) {
      const std::uint8_t coverage = mask.At(mx, my);
      if (coverage != 0)
        FBitmap.SetPixel(int(x + std::int64_t(mask.Left) + mx),
                         int(y + std::int64_t(mask.Top) + my),
                         BlendColor(BrushColor, Font.Color, coverage));
    }
  }
}

} // namespace qr
