#include "bitmap_rows.h"

#include "pixel_codec.h"

namespace qr {

// A 32-bit row (blue, green, red, unused) is read directly: it is what
// every drawn picture is, and the batch writes thousands of them.
TArgbRows BitmapRows(const TBitmap& bitmap) {
  const int bits = StoredBitsPerPixel(bitmap.PixelFormat());
  if (bits == 32) {
    // The width is asked once: a virtual call for every pixel costs more
    // than the pixel.
    return [&bitmap, width = bitmap.Width()](int y, TArgb* out) {
      const std::uint8_t* p = bitmap.ScanLine(y);
      for (int x = 0; x < width; ++x, p += 4)
        out[x] = OpaqueArgb | TArgb(p[2]) << 16 | TArgb(p[1]) << 8 | p[0];
    };
  }
  const TPalette& palette =
      bits <= 8 && bitmap.Palette().empty() ? DefaultPalette(bits) : bitmap.Palette();
  return [&bitmap, bits, &palette, width = bitmap.Width()](int y, TArgb* out) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const TColor c = ReadPixelColor(row, x, bits, palette);
      out[x] = OpaqueArgb | TArgb(RedOf(c)) << 16 | TArgb(GreenOf(c)) << 8 | BlueOf(c);
    }
  };
}

} // namespace qr
