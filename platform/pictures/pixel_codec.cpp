/*
 * Converts between colours and the bits stored for them at 1, 4, 8, 16, 24 and 32 bits per pixel.
 * To store a colour, a caller gets its raw value from NearestPaletteIndex (up to 8 bits) or
 * DirectRawFromColor and passes it to WriteRawPixel; ReadPixelColor goes the opposite way through
 * ReadRawPixel. Nothing here checks x against the row length, so callers must do that.
 */
#include "pixel_codec.h"

#include <array>
#include <limits>

namespace qr {

int StoredBitsPerPixel(TPixelFormat pf) {
  const int bits = BitsPerPixel(pf);
  return bits == 0 ? 24 : bits; // pfDevice and pfCustom are stored as 24 bits
}

bool IsPaletteFormat(TPixelFormat pf) {
  return StoredBitsPerPixel(pf) <= 8;
}

std::size_t RowStride(int width, int bitsPerPixel) {
  // Multiplied as std::size_t rather than int; width must not be negative, as the cast would make
  // it huge.
  const std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
  // Rounds up to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 = 2 words, or 8 bytes.
  return (bits + 31) / 32 * 4;
}

namespace {

// Pixels refer to these entries by position, so a changed order would recolour 4-bit and 8-bit
// images that use the default palette.
const std::array<TColor, 16> kVgaColors = {
    RGBColor(0, 0, 0),       RGBColor(128, 0, 0),   RGBColor(0, 128, 0),   RGBColor(128, 128, 0),
    RGBColor(0, 0, 128),     RGBColor(128, 0, 128), RGBColor(0, 128, 128), RGBColor(192, 192, 192),
    RGBColor(128, 128, 128), RGBColor(255, 0, 0),   RGBColor(0, 255, 0),   RGBColor(255, 255, 0),
    RGBColor(0, 0, 255),     RGBColor(255, 0, 255), RGBColor(0, 255, 255), RGBColor(255, 255, 255),
};

// Yields 16 + 216 + 24 = 256 entries. Cube colour (r, g, b) sits at 16 + 36r + 6g + b, and the
// greys run from 8 to 238. White is at both 15 and 231, and a nearest search returns 15.
TPalette MakePalette256() {
  TPalette palette(kVgaColors.begin(), kVgaColors.end());
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back(
            RGBColor(std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)));
  for (int i = 0; i < 24; ++i) {
    const auto level = std::uint8_t(8 + i * 10);
    palette.push_back(RGBColor(level, level, level));
  }
  return palette;
}

} // namespace

const TPalette& DefaultPalette(int bitsPerPixel) {
  // The palettes are built on the first call and live until the program ends, so the returned
  // references stay valid.
  static const TPalette mono = {clBlack, clWhite};
  static const TPalette vga(kVgaColors.begin(), kVgaColors.end());
  static const TPalette full = MakePalette256();
  static const TPalette none;
  switch (bitsPerPixel) {
  case 1:
    return mono;
  case 4:
    return vga;
  case 8:
    return full;
  default:
    return none;
  }
}

std::uint32_t ReadRawPixel(const std::uint8_t* row, int x, int bitsPerPixel) {
  switch (bitsPerPixel) {
  case 1:
    // The leftmost pixel is the highest bit: x = 10 is byte 1, shifted right by 5.
    return (row[x >> 3] >> (7 - (x & 7))) & 1u;
  case 4:
    // Even pixels take the high half of the byte, odd ones the low half.
    return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
  case 8:
    return row[x];
  case 16:
    return row[2 * x] | (std::uint32_t(row[2 * x + 1]) << 8);
  case 24: {
    const std::uint8_t* p = row + 3 * x;
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
  }
  default: {
    const std::uint8_t* p = row + 4 * x;
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
  }
  }
}

void WriteRawPixel(std::uint8_t* row, int x, int bitsPerPixel, std::uint32_t raw) {
  switch (bitsPerPixel) {
  case 1: {
    // Changes one bit and keeps the seven neighbouring pixels in the byte.
    const auto mask = std::uint8_t(0x80u >> (x & 7));
    row[x >> 3] = std::uint8_t((raw & 1u) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
    return;
  }
  case 4: {
    std::uint8_t& byte = row[x >> 1];
    byte = (x & 1) ? std::uint8_t((byte & 0xF0u) | (raw & 0x0Fu))
                   : std::uint8_t((byte & 0x0Fu) | ((raw & 0x0Fu) << 4));
    return;
  }
  case 8:
    row[x] = std::uint8_t(raw);
    return;
  case 16:
    row[2 * x] = std::uint8_t(raw);
    row[2 * x + 1] = std::uint8_t(raw >> 8);
    return;
  case 24: {
    std::uint8_t* p = row + 3 * x;
    p[0] = std::uint8_t(raw);
    p[1] = std::uint8_t(raw >> 8);
    p[2] = std::uint8_t(raw >> 16);
    return;
  }
  default: {
    std::uint8_t* p = row + 4 * x;
    p[0] = std::uint8_t(raw);
    p[1] = std::uint8_t(raw >> 8);
    p[2] = std::uint8_t(raw >> 16);
    // The fourth byte carries no colour; it is written as 0 and ignored when read.
    p[3] = 0;
    return;
  }
  }
}

std::uint32_t DirectRawFromColor(TColor color, int bitsPerPixel) {
  const std::uint32_t r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
  // Drops the low three bits of each channel: (255, 128, 0) becomes 0x7E00 and reads back as (255,
  // 132, 0).
  if (bitsPerPixel == 16)
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  return b | (g << 8) | (r << 16);
}

namespace {
// Widens a 5-bit channel so that 0 stays 0 and 31 becomes 255.
std::uint8_t Expand5(std::uint32_t v) {
  // Repeats the top three bits at the bottom, so 16 becomes 128 + 4 = 132.
  return std::uint8_t((v << 3) | (v >> 2));
}
} // namespace

TColor ColorFromDirectRaw(std::uint32_t raw, int bitsPerPixel) {
  if (bitsPerPixel == 16)
    return RGBColor(Expand5((raw >> 10) & 31), Expand5((raw >> 5) & 31), Expand5(raw & 31));
  return RGBColor(std::uint8_t(raw >> 16), std::uint8_t(raw >> 8), std::uint8_t(raw));
}

std::size_t NearestPaletteIndex(const TPalette& palette, TColor color) {
  std::size_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = int(RedOf(palette[i])) - RedOf(color);
    const int dg = int(GreenOf(palette[i])) - GreenOf(color);
    const int db = int(BlueOf(palette[i])) - BlueOf(color);
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so an equally close later entry does not replace the first.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0)
        break;
    }
  }
  return best;
}

TColor ReadPixelColor(const std::uint8_t* row, int x, int bitsPerPixel, const TPalette& palette) {
  const std::uint32_t raw = ReadRawPixel(row, x, bitsPerPixel);
  if (bitsPerPixel > 8)
    return ColorFromDirectRaw(raw, bitsPerPixel);
  return raw < palette.size() ? palette[raw] & 0xFFFFFFu : clBlack;
}

TColor BlendColor(TColor background, TColor foreground, std::uint8_t coverage) {
  // Adding 127 rounds to nearest: background 200, foreground 100 and coverage 64 give 44727 / 255
  // = 175, where plain division would give 174.
  const auto mix = [coverage](std::uint32_t bg, std::uint32_t fg) {
    return std::uint8_t((bg * (255u - coverage) + fg * coverage + 127u) / 255u);
  };
  return RGBColor(mix(RedOf(background), RedOf(foreground)),
                  mix(GreenOf(background), GreenOf(foreground)),
                  mix(BlueOf(background), BlueOf(foreground)));
}

} // namespace qr
