/*
 * Keeps an image as one byte vector of FHeight rows, each FStride bytes long, and resizes,
 * converts, clones and fills it. A colour becomes a raw value in RawValueOf, by palette search up
 * to 8 bits and by packing channels above that, and the pixel codec places the raw value in a row.
 * FWidth, FHeight, FBits, FStride and FPixels describe one another, so they change together, after
 * the new size has been accepted. Pointers from ScanLine point into FPixels and become invalid
 * when a resize or format change replaces the storage.
 */
#include "memory_bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "bitmap_canvas.h"
#include "font_engine.h"
#include "pixel_codec.h"

namespace qr {

TMemoryBitmap::TMemoryBitmap() : TMemoryBitmap(0, 0) {}

TMemoryBitmap::TMemoryBitmap(int width, int height, TPixelFormat pf)
    : TMemoryBitmap(width, height, pf, TFontEngine::Default()) {}

TMemoryBitmap::TMemoryBitmap(int width, int height, TPixelFormat pf, TFontEngine& fonts)
    : FFormat(pf), FBits(StoredBitsPerPixel(pf)), FFonts(fonts),
      FCanvas(std::make_unique<TBitmapCanvas>(*this, fonts)) {
  // The palette has to be there before SetSize, which paints the new pixels with the entry nearest
  // to white.
  if (IsPaletteFormat(pf))
    FPalette = DefaultPalette(FBits);
  SetSize(width, height);
}

TMemoryBitmap::~TMemoryBitmap() = default;

// Starts from a 0 x 0 bitmap so that the copy owns a canvas bound to itself, then takes over size,
// palette and bytes without painting them white first. The brush and font set on the original's
// canvas are not carried over.
std::unique_ptr<TGraphic> TMemoryBitmap::Clone() const {
  auto copy = std::make_unique<TMemoryBitmap>(0, 0, FFormat, FFonts);
  copy->FWidth = FWidth;
  copy->FHeight = FHeight;
  copy->FStride = FStride;
  copy->FPalette = FPalette;
  copy->FPixels = FPixels;
  return copy;
}

// Gives 2, 16 and 256 entries for 1, 4 and 8 bits. Direct-colour formats accept up to 256, because
// their palette is only kept for a later format.
std::size_t TMemoryBitmap::MaxPaletteSize() const {
  return FBits <= 8 ? std::size_t(1) << FBits : 256;
}

std::uint32_t TMemoryBitmap::RawValueOf(TColor color) const {
  if (FBits > 8)
    return DirectRawFromColor(color, FBits);
  return static_cast<std::uint32_t>(NearestPaletteIndex(FPalette, color));
}

void TMemoryBitmap::SetPalette(const TPalette& palette) {
  const std::size_t limit = MaxPaletteSize();
  if (palette.size() > limit)
    throw std::invalid_argument("a palette of " + std::to_string(palette.size()) +
                                " colours does not fit " + std::to_string(FBits) + "-bit pixels");
  // For a direct-colour format the default palette is itself empty, so this drops a palette that
  // was being kept.
  if (palette.empty()) {
    FPalette = DefaultPalette(FBits);
    return;
  }
  FPalette.clear();
  for (TColor c : palette)
    FPalette.push_back(c & 0xFFFFFFu);
}

void TMemoryBitmap::SetPixelFormat(TPixelFormat pf) {
  const int newBits = StoredBitsPerPixel(pf);
  if (newBits == FBits && (FBits > 8 || !FPalette.empty())) {
    FFormat = pf; // same storage: pfDevice, pfCustom and pf24bit only differ in name
    return;
  }
  // Checked before anything changes, so a refusal leaves the bitmap as it was. A 20000 x 20000
  // bitmap fits at 16 bits (800,000,000 bytes) but is refused at 24 bits (1,200,000,000).
  const std::size_t bytes = RowStride(FWidth, newBits) * std::size_t(FHeight);
  if (bytes > MaxBitmapBytes)
    throw std::length_error("a bitmap of " + std::to_string(FWidth) + " x " +
                            std::to_string(FHeight) + " pixels at " + std::to_string(newBits) +
                            " bits needs " + std::to_string(bytes) + " bytes, more than " +
                            std::to_string(MaxBitmapBytes));
  // Read every pixel's colour in the old layout, then store it in the new one.
  std::vector<TColor> colors;
  colors.reserve(std::size_t(FWidth) * std::size_t(FHeight));
  // Pixel reads through FBits, FStride and FPalette, so this loop must finish before any of them
  // is replaced.
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x)
      colors.push_back(Pixel(x, y));

  FFormat = pf;
  FBits = newBits;
  // MaxPaletteSize depends on FBits, so the new depth is set first. Going from 4 to 8 bits keeps a
  // 16-entry palette; going from 8 to 4 bits replaces one of 256 entries.
  if (FBits <= 8 && (FPalette.empty() || FPalette.size() > MaxPaletteSize()))
    FPalette = DefaultPalette(FBits);
  FStride = RowStride(FWidth, FBits);
  // Zeroing also clears the padding at the row ends, which the pixel loop never writes.
  FPixels.assign(FStride * std::size_t(FHeight), 0);

  // Images have few distinct colours, so remember each nearest-entry search.
  std::unordered_map<TColor, std::uint32_t> rawOf;
  // Walks colors in the same row-by-row order in which it was filled.
  std::size_t i = 0;
  for (int y = 0; y < FHeight; ++y) {
    std::uint8_t* row = ScanLine(y);
    for (int x = 0; x < FWidth; ++x, ++i) {
      auto [it, fresh] = rawOf.try_emplace(colors[i], 0);
      if (fresh)
        it->second = RawValueOf(colors[i]);
      WriteRawPixel(row, x, FBits, it->second);
    }
  }
}

void TMemoryBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("bitmap size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is negative");
  if (width == FWidth && height == FHeight && !FPixels.empty())
    return;
  const std::size_t bytes = RowStride(width, FBits) * std::size_t(height);
  if (bytes > MaxBitmapBytes)
    throw std::length_error("a bitmap of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels at " + std::to_string(FBits) +
                            " bits needs " + std::to_string(bytes) + " bytes, more than " +
                            std::to_string(MaxBitmapBytes));
  Reallocate(width, height);
}

// Paints a new buffer white and copies back the overlap of both sizes, anchored at the top left.
// Going from 10 x 4 to 6 x 8 keeps 6 x 4 pixels and leaves rows 4 to 7 white.
void TMemoryBitmap::Reallocate(int width, int height) {
  const std::size_t stride = RowStride(width, FBits);
  // Allocated before any member changes, so a std::bad_alloc leaves the bitmap intact.
  std::vector<std::uint8_t> old(stride * std::size_t(height));
  old.swap(FPixels);
  const int oldWidth = FWidth, oldHeight = FHeight;
  const std::size_t oldStride = FStride;
  FWidth = width;
  FHeight = height;
  FStride = stride;
  // FillRaw finds its rows through ScanLine, so the new height, stride and buffer must already be
  // in place.
  FillRaw(0, 0, FWidth, FHeight, RawValueOf(clWhite));

  const int keepWidth = std::min(oldWidth, FWidth), keepHeight = std::min(oldHeight, FHeight);
  if (keepWidth <= 0)
    return; // rows of no pixels: nothing to copy, and no row storage to copy from
  for (int y = 0; y < keepHeight; ++y) {
    const std::uint8_t* from = old.data() + std::size_t(y) * oldStride;
    std::uint8_t* to = ScanLine(y);
    if (FBits >= 8) {
      std::memcpy(to, from, std::size_t(keepWidth) * std::size_t(FBits / 8));
    } else {
      // The last kept pixel can end inside a byte, and copying that byte whole would overwrite
      // white pixels. Growing a 4-bit row from 3 to 5 pixels, the low half of byte 1 belongs to
      // the new pixel 3.
      for (int x = 0; x < keepWidth; ++x)
        WriteRawPixel(to, x, FBits, ReadRawPixel(from, x, FBits));
    }
  }
}

std::uint8_t* TMemoryBitmap::ScanLine(int y) {
  return const_cast<std::uint8_t*>(static_cast<const TMemoryBitmap&>(*this).ScanLine(y));
}

const std::uint8_t* TMemoryBitmap::ScanLine(int y) const {
  if (y < 0 || y >= FHeight)
    throw std::out_of_range("scan line " + std::to_string(y) + " outside a bitmap of height " +
                            std::to_string(FHeight));
  // A 24-bit bitmap 5 pixels wide has a stride of 16, so row 2 starts at byte 32.
  return FPixels.data() + std::size_t(y) * FStride;
}

TCanvas& TMemoryBitmap::Canvas() {
  return *FCanvas;
}

// ScanLine checks only y; an x past the right edge would reach padding or the next row.
void TMemoryBitmap::CheckInside(int x, int y) const {
  if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside a " + std::to_string(FWidth) + " x " +
                            std::to_string(FHeight) + " bitmap");
}

TColor TMemoryBitmap::Pixel(int x, int y) const {
  CheckInside(x, y);
  return ReadPixelColor(ScanLine(y), x, FBits, FPalette);
}

// Searches the palette on each call in palette formats; FillArea searches once for a whole block.
void TMemoryBitmap::SetPixel(int x, int y, TColor color) {
  CheckInside(x, y);
  WriteRawPixel(ScanLine(y), x, FBits, RawValueOf(color));
}

void TMemoryBitmap::FillArea(const TRect& r, TColor color) {
  // On a 4 x 4 bitmap, (-2, 1, 3, 9) is cut to (0, 1, 3, 4).
  const int left = std::max(r.Left, 0), top = std::max(r.Top, 0);
  const int right = std::min(r.Right, FWidth), bottom = std::min(r.Bottom, FHeight);
  if (left >= right || top >= bottom)
    return;
  FillRaw(left, top, right, bottom, RawValueOf(color));
}

// Expects a rectangle already inside the bitmap and not empty (or a 0 x 0 bitmap).
void TMemoryBitmap::FillRaw(int left, int top, int right, int bottom, std::uint32_t raw) {
  // Reallocate also comes here with no rows or no columns, and ScanLine would throw for row 0 of a
  // bitmap without rows.
  if (left >= right || top >= bottom)
    return;
  std::uint8_t* first = ScanLine(top);
  if (FBits < 8) {
    // Sub-byte pixels share bytes with their neighbours: set them one by one.
    for (int y = top; y < bottom; ++y) {
      std::uint8_t* row = ScanLine(y);
      for (int x = left; x < right; ++x)
        WriteRawPixel(row, x, FBits, raw);
    }
    return;
  }
  // Build the span once in the first row, then copy it to the others.
  const std::size_t bytesPerPixel = std::size_t(FBits / 8);
  // Four bytes hold the widest pixel, 32 bits.
  std::uint8_t pixel[4];
  WriteRawPixel(pixel, 0, FBits, raw);
  std::uint8_t* span = first + std::size_t(left) * bytesPerPixel;
  const std::size_t count = std::size_t(right - left);
  if (bytesPerPixel == 1) {
    std::memset(span, pixel[0], count);
  } else {
    for (std::size_t i = 0; i < count; ++i)
      std::memcpy(span + i * bytesPerPixel, pixel, bytesPerPixel);
  }
  // Copies just the span, so pixels left and right of the rectangle stay as they are.
  for (int y = top + 1; y < bottom; ++y)
    std::memcpy(ScanLine(y) + std::size_t(left) * bytesPerPixel, span, count * bytesPerPixel);
}

} // namespace qr
