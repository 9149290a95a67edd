// Reading and writing single pixels of a device-independent bitmap row.
//
// Shared by the bitmap, its canvas and the file writers, so that every
// place agrees on how each pixel format lays out its bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics.h"

namespace qr {

// Bits each pixel really takes in memory: pfDevice and pfCustom hold 24.
int StoredBitsPerPixel(TPixelFormat pf);

// True for the formats whose pixels are palette indices (1, 4 and 8 bits).
bool IsPaletteFormat(TPixelFormat pf);

// Bytes per row, padded to a multiple of 4 like a Windows DIB.
std::size_t RowStride(int width, int bitsPerPixel);

// The palette a palette format gets when none was given: black and white
// for 1 bit, the 16 classic VGA colours for 4 bits, and for 8 bits those 16
// followed by a 6x6x6 colour cube and 24 greys.
const TPalette& DefaultPalette(int bitsPerPixel);

// The raw value of pixel x: a palette index, a 5-5-5 word, or 0x00RRGGBB.
std::uint32_t ReadRawPixel(const std::uint8_t* row, int x, int bitsPerPixel);
void WriteRawPixel(std::uint8_t* row, int x, int bitsPerPixel, std::uint32_t raw);

// Converts between colours and raw values of a direct-colour format
// (16, 24 or 32 bits).
std::uint32_t DirectRawFromColor(TColor color, int bitsPerPixel);
TColor ColorFromDirectRaw(std::uint32_t raw, int bitsPerPixel);

// The index of the palette entry closest to color (squared RGB distance);
// the first of equally close entries wins. The palette must not be empty.
std::size_t NearestPaletteIndex(const TPalette& palette, TColor color);

// The colour of pixel x, looking palette indices up in palette; an index
// past the end of the palette reads as black.
TColor ReadPixelColor(const std::uint8_t* row, int x, int bitsPerPixel, const TPalette& palette);

// Mixes foreground over background with coverage 0 (all background) to 255.
TColor BlendColor(TColor background, TColor foreground, std::uint8_t coverage);

} // namespace qr
