// Drawing a pixel image as fills, for pictures that keep no images.
#include <algorithm>

#include "graphics.h"

namespace qr {

// Scales the image to box by nearest pixel and reports the part inside clip row by row, joining
// neighbours of equal colour into runs one pixel high.
void ForEachImageRun(const TRect& box, const TPixelImage& image, const TRect& clip,
                     const std::function<void(const TRect& run, TColor colour)>& each) {
  const int left = std::max(box.Left, clip.Left), right = std::min(box.Right, clip.Right);
  const int top = std::max(box.Top, clip.Top), bottom = std::min(box.Bottom, clip.Bottom);
  if (image.Width <= 0 || image.Height <= 0 || left >= right || top >= bottom)
    return;
  // The image's pixel under the middle of pixel at of a box side of extent pixels.
  const auto source = [](int at, int origin, int extent, int size) {
    // For an image 2 pixels wide in a box 4 wide, pixel 1 gives 1.5 / 4 * 2 = 0.75, so source
    // pixel 0; pixel 2 gives 1.25, so source pixel 1.
    const double middle = (double(at) - origin + 0.5) / extent;
    return std::clamp(int(middle * size), 0, size - 1);
  };
  const int width = box.Right - box.Left, height = box.Bottom - box.Top;
  for (int y = top; y < bottom; ++y) {
    const TColor* row =
        image.Pixels.data() + std::size_t(source(y, box.Top, height, image.Height)) * image.Width;
    int runStart = left;
    TColor runColour = row[source(left, box.Left, width, image.Width)];
    for (int x = left + 1; x <= right; ++x) {
      // At x == right the inverted colour differs from runColour whatever that is, which flushes
      // the row's last run without sampling beyond the visible part.
      const TColor c = x < right ? row[source(x, box.Left, width, image.Width)] : ~runColour;
      if (c == runColour)
        continue;
      each({runStart, y, x, y + 1}, runColour);
      runStart = x;
      runColour = c;
    }
  }
}

void TCanvas::DrawImage(const TRect& box, std::shared_ptr<const TPixelImage> image) {
  if (!image)
    return;
  // The fills change the canvas's own brush, so the caller's colour is put back afterwards.
  const TColor saved = BrushColor;
  ForEachImageRun(box, *image, box, [this](const TRect& run, TColor colour) {
    BrushColor = colour;
    FillRect(run);
  });
  BrushColor = saved;
}

} // namespace qr
