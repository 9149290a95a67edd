/*
 * Recovers a picture with alpha from two drawings of it, one on white and one on black, and writes
 * it as PNG. MatteFromWhiteAndBlack reads both bitmaps pixel by pixel and builds RGBA bytes, which
 * EncodeTransparentPng passes on to EncodePngPixels.
 */
#include "transparent_png.h"

#include <algorithm>
#include <stdexcept>

#include "atomic_file.h"
#include "pixel_codec.h"
#include "png_file.h"

namespace qr {
namespace {

TColor PixelAt(const TBitmap& bitmap, int x, int y, int bits, const TPalette& palette) {
  return ReadPixelColor(bitmap.ScanLine(y), x, bits, palette);
}

const TPalette& PaletteOf(const TBitmap& bitmap, int bits) {
  // An indexed bitmap without a palette of its own is read through the default one for its depth.
  return bits <= 8 && bitmap.Palette().empty() ? DefaultPalette(bits) : bitmap.Palette();
}

// Over white a pixel shows a*F + (255-a)*255, over black a*F: the difference
// is 255 - a in every channel. The largest difference wins, so that no
// channel comes out brighter than it was drawn.
void AppendMatted(std::vector<std::uint8_t>& out, TColor white, TColor black) {
  const int w[3] = {RedOf(white), GreenOf(white), BlueOf(white)};
  const int b[3] = {RedOf(black), GreenOf(black), BlueOf(black)};
  int uncovered = 0;
  for (int i = 0; i < 3; ++i)
    uncovered = std::max(uncovered, w[i] - b[i]);
  // If the largest difference comes from white 227 and black 100, it is 127, so alpha is 128 and
  // that channel becomes (25500 + 64) / 128 = 199.
  const int alpha = 255 - std::clamp(uncovered, 0, 255);
  // Alpha 0 would divide by zero, so such a pixel becomes four zero bytes; the cap at 255 catches
  // a channel whose value on black is above alpha.
  for (int i = 0; i < 3; ++i)
    out.push_back(alpha == 0 ? 0 : std::uint8_t(std::min(255, (b[i] * 255 + alpha / 2) / alpha)));
  out.push_back(std::uint8_t(alpha));
}

} // namespace

std::vector<std::uint8_t> MatteFromWhiteAndBlack(const TBitmap& onWhite, const TBitmap& onBlack) {
  if (onWhite.Empty())
    throw std::invalid_argument("an empty bitmap has no PNG form");
  if (onWhite.Width() != onBlack.Width() || onWhite.Height() != onBlack.Height())
    throw std::invalid_argument("the two drawings of a transparent picture differ in size");
  // The two bitmaps may differ in pixel format, so each has its own depth and palette.
  const int bitsW = StoredBitsPerPixel(onWhite.PixelFormat());
  const int bitsB = StoredBitsPerPixel(onBlack.PixelFormat());
  const TPalette& paletteW = PaletteOf(onWhite, bitsW);
  const TPalette& paletteB = PaletteOf(onBlack, bitsB);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(std::size_t(onWhite.Width()) * std::size_t(onWhite.Height()) * 4);
  for (int y = 0; y < onWhite.Height(); ++y) {
    for (int x = 0; x < onWhite.Width(); ++x)
      AppendMatted(rgba, PixelAt(onWhite, x, y, bitsW, paletteW),
                   PixelAt(onBlack, x, y, bitsB, paletteB));
  }
  return rgba;
}

std::vector<std::uint8_t> EncodeTransparentPng(const TBitmap& onWhite, const TBitmap& onBlack,
                                               TResolution resolution) {
  // A picture that turns out opaque everywhere is still stored without alpha, as the form is
  // chosen from the colours found.
  return EncodePngPixels(onWhite.Width(), onWhite.Height(),
                         MatteFromWhiteAndBlack(onWhite, onBlack), true, resolution);
}

void WriteTransparentPngFile(const TBitmap& onWhite, const TBitmap& onBlack,
                             const std::string& path, TResolution resolution) {
  WriteEncodedFile(path, [&] { return EncodeTransparentPng(onWhite, onBlack, resolution); });
}

} // namespace qr
