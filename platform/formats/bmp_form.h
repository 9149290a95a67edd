// The smallest BMP depth that holds a picture exactly: 1 bit for two
// colours, a palette of 4 or 8 bits for up to 16 or 256, else 24-bit RGB,
// or 32 bits with the alpha byte when some pixel is not opaque. The pixels
// are the same in every depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "png_form.h"

namespace qr {

struct TBmpForm {
  int Bits = 24;
  std::vector<TArgb> Palette; // for 1, 4 and 8 bits

  // Bytes of one row in this form, before the padding to 4 bytes.
  std::size_t RowBytes(int width) const;
  // Writes one row of pixels in this form into out (RowBytes(width) bytes).
  void PackRow(const TArgb* pixels, int width, std::uint8_t* out) const;

private:
  friend TBmpForm ChooseBmpForm(int width, int height, const TArgbRows& rows);
  TPngForm FPacked; // palette rows are packed as PNG packs them: high bits first
};

// Reads every row once to see which colours the picture has.
TBmpForm ChooseBmpForm(int width, int height, const TArgbRows& rows);

} // namespace qr
