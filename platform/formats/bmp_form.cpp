#include "bmp_form.h"

#include <algorithm>

namespace qr {

namespace {

int PaletteBits(std::size_t colours) {
  return colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
}

} // namespace

std::size_t TBmpForm::RowBytes(int width) const {
  return (std::size_t(width) * std::size_t(Bits) + 7) / 8;
}

void TBmpForm::PackRow(const TArgb* pixels, int width, std::uint8_t* out) const {
  if (Bits <= 8) {
    FPacked.PackRow(pixels, width, out);
    return;
  }
  // Blue, green, red, and the alpha byte at 32 bits.
  for (int x = 0; x < width; ++x) {
    const TArgb c = pixels[x];
    *out++ = std::uint8_t(c);
    *out++ = std::uint8_t(c >> 8);
    *out++ = std::uint8_t(c >> 16);
    if (Bits == 32)
      *out++ = std::uint8_t(c >> 24);
  }
}

// The PNG form finds the colours; a BMP has no 2-bit depth and no grey, so
// a PNG's 2-bit palette becomes 4 bits and its 1-bit grey a palette of
// black and white (0 black, 1 white, as the grey packs them).
TBmpForm ChooseBmpForm(int width, int height, const TArgbRows& rows) {
  TBmpForm form;
  form.FPacked = ChoosePngForm(width, height, rows);
  switch (form.FPacked.Type) {
  case TPngColourType::Grey:
    form.Bits = 1;
    form.Palette = {OpaqueArgb, OpaqueArgb | 0xFFFFFF};
    break;
  case TPngColourType::Palette:
    // A BMP palette has no alpha: colours that are not opaque need 32 bits.
    if (!std::ranges::all_of(form.FPacked.Palette, [](TArgb c) { return c >= OpaqueArgb; })) {
      form.Bits = 32;
      break;
    }
    form.Bits = PaletteBits(form.FPacked.Palette.size());
    form.Palette = form.FPacked.Palette;
    form.FPacked.BitDepth = form.Bits;
    break;
  case TPngColourType::Rgb:
    form.Bits = 24;
    break;
  case TPngColourType::Rgba:
    form.Bits = 32;
    break;
  }
  return form;
}

} // namespace qr
