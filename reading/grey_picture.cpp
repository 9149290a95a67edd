#include "grey_picture.h"

#include "pixel_codec.h"

namespace qrread {

std::uint8_t GreyOf(qr::TColor colour) {
  // The weights add up to 1000, so white stays 255 and pure red gives 255 * 299 / 1000 = 76.
  return std::uint8_t(
      (qr::RedOf(colour) * 299 + qr::GreenOf(colour) * 587 + qr::BlueOf(colour) * 114) / 1000);
}

TGreyPicture GreyOf(const qr::TBitmap& bitmap) {
  const int bits = qr::StoredBitsPerPixel(bitmap.PixelFormat());
  const qr::TPalette& palette =
      bits <= 8 && bitmap.Palette().empty() ? qr::DefaultPalette(bits) : bitmap.Palette();
  TGreyPicture grey{bitmap.Width(), bitmap.Height(), {}};
  grey.Pixels.reserve(std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x)
      grey.Pixels.push_back(GreyOf(qr::ReadPixelColor(bitmap.ScanLine(y), x, bits, palette)));
  }
  return grey;
}

} // namespace qrread
