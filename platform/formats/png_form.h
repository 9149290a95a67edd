// The smallest PNG colour type that holds a picture exactly: 1-bit grey for
// black and white, a palette of 1, 2, 4 or 8 bits for up to 256 colours
// (their alpha in the palette too), else RGB, or RGB with alpha when some
// pixel is not opaque. The pixels are the same in every form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace qr {

// A pixel as 0xAARRGGBB.
using TArgb = std::uint32_t;
inline constexpr TArgb OpaqueArgb = 0xFF000000;

// Fills out[0] .. out[width - 1] with the pixels of row y.
using TArgbRows = std::function<void(int y, TArgb* out)>;

enum class TPngColourType { Grey, Palette, Rgb, Rgba };

struct TPngForm {
  TPngColourType Type = TPngColourType::Rgb;
  int BitDepth = 8;
  std::vector<TArgb> Palette; // the palette's colours, in order of first appearance

  // Bytes of one row in this form.
  std::size_t RowBytes(int width) const;
  // Writes one row of pixels in this form into out (RowBytes(width) bytes).
  // For a palette every pixel must be one of its colours.
  void PackRow(const TArgb* pixels, int width, std::uint8_t* out) const;

private:
  // A pixel's value in a grey or palette row.
  std::uint8_t ValueOf(TArgb c) const;
};

// Reads every row once to see which colours the picture has.
TPngForm ChoosePngForm(int width, int height, const TArgbRows& rows);

} // namespace qr
