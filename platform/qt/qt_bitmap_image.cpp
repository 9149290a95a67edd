/*
 * Copies a bitmap into a Qt image row by row, turning each stored pixel into a colour through the
 * palette.
 */
#include "qt_bitmap_image.h"

#include <cstring>

#include "pixel_codec.h"

namespace qr {

QImage ToQImage(const TBitmap& bitmap) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  if (width <= 0 || height <= 0)
    return {};
  QImage image(width, height, QImage::Format_RGB32);
  const int bits = StoredBitsPerPixel(bitmap.PixelFormat());
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const TColor c = ReadPixelColor(row, x, bits, bitmap.Palette());
      // qRgb sets the alpha byte to 255, which Format_RGB32 expects in its unused byte.
      out[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return image;
}

} // namespace qr
