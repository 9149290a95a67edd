/*
 * Holds a picture as rows of packed pixels in pixels_, stride_ bytes apart, and converts colours
 * to stored values on writing and back on reading. At 8 bits or fewer a stored value is an index
 * into palette_; above that it encodes the colour directly. Resizing and FillArea both end in
 * FillRaw, which takes a stored value so that the nearest-colour search runs once per fill. The
 * format, size, stride, palette and pixels describe one layout and must agree, so SetPixelFormat
 * and Reallocate save what they need of the old layout before overwriting it.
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
    : format_(pf), bits_(StoredBitsPerPixel(pf)), fonts_(fonts),
      canvas_(std::make_unique<TBitmapCanvas>(*this, fonts)) {
  // The palette has to exist before SetSize, which fills the new pixels with white and looks that
  // up as a palette index.
  if (IsPaletteFormat(pf))
    palette_ = DefaultPalette(bits_);
  SetSize(width, height);
}

TMemoryBitmap::~TMemoryBitmap() = default;

std::unique_ptr<TGraphic> TMemoryBitmap::Clone() const {
  // The copy starts at 0 x 0 with a canvas of its own, bound to itself; the drawing state of this
  // bitmap's canvas is not carried over.
  auto copy = std::make_unique<TMemoryBitmap>(0, 0, format_, fonts_);
  copy->width_ = width_;
  copy->height_ = height_;
  copy->stride_ = stride_;
  copy->palette_ = palette_;
  copy->pixels_ = pixels_;
  return copy;
}

std::size_t TMemoryBitmap::MaxPaletteSize() const {
  // 2 entries at 1 bit, 16 at 4 bits, 256 at 8 bits. Deeper pixels do not index the palette, but
  // one of up to 256 colours can still be stored.
  return bits_ <= 8 ? std::size_t(1) << bits_ : 256;
}

std::uint32_t TMemoryBitmap::RawValueOf(TColor color) const {
  if (bits_ > 8)
    return DirectRawFromColor(color, bits_);
  return static_cast<std::uint32_t>(NearestPaletteIndex(palette_, color));
}

// Stored indices are left alone, so at 8 bits or fewer a new palette recolours the existing
// picture.
void TMemoryBitmap::SetPalette(const TPalette& palette) {
  const std::size_t limit = MaxPaletteSize();
  if (palette.size() > limit)
    throw std::invalid_argument("a palette of " + std::to_string(palette.size()) +
                                " colours does not fit " + std::to_string(bits_) + "-bit pixels");
  if (palette.empty()) {
    palette_ = DefaultPalette(bits_);
    return;
  }
  palette_.clear();
  for (TColor c : palette)
    palette_.push_back(c & 0xFFFFFFu);
}

void TMemoryBitmap::SetPixelFormat(TPixelFormat pf) {
  const int newBits = StoredBitsPerPixel(pf);
  if (newBits == bits_ && (bits_ > 8 || !palette_.empty())) {
    format_ = pf; // same storage: pfDevice, pfCustom and pf24bit only differ in name
    return;
  }
  // Checked before any member changes, so a refused conversion leaves the bitmap as it was.
  const std::size_t bytes = RowStride(width_, newBits) * std::size_t(height_);
  if (bytes > MaxBitmapBytes)
    throw std::length_error("a bitmap of " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " pixels at " + std::to_string(newBits) +
                            " bits needs " + std::to_string(bytes) + " bytes, more than " +
                            std::to_string(MaxBitmapBytes));
  // Read every pixel's colour in the old layout, then store it in the new one.
  std::vector<TColor> colors;
  colors.reserve(std::size_t(width_) * std::size_t(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      colors.push_back(Pixel(x, y));

  format_ = pf;
  bits_ = newBits;
  // bits_ is already the new depth, so this tests the new limit: 16 colours going from 4 to 8 bits
  // are kept, while 256 going from 8 to 4 bits give way to the default palette.
  if (bits_ <= 8 && (palette_.empty() || palette_.size() > MaxPaletteSize()))
    palette_ = DefaultPalette(bits_);
  stride_ = RowStride(width_, bits_);
  pixels_.assign(stride_ * std::size_t(height_), 0);

  // Images have few distinct colours, so remember each nearest-entry search.
  std::unordered_map<TColor, std::uint32_t> rawOf;
  std::size_t i = 0;
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = ScanLine(y);
    for (int x = 0; x < width_; ++x, ++i) {
      auto [it, fresh] = rawOf.try_emplace(colors[i], 0);
      if (fresh)
        it->second = RawValueOf(colors[i]);
      WriteRawPixel(row, x, bits_, it->second);
    }
  }
}

void TMemoryBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("bitmap size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is negative");
  // The same size keeps the pixels untouched. A bitmap without storage still goes on, which for 0
  // x 0 fills and copies nothing.
  if (width == width_ && height == height_ && !pixels_.empty())
    return;
  const std::size_t bytes = RowStride(width, bits_) * std::size_t(height);
  if (bytes > MaxBitmapBytes)
    throw std::length_error("a bitmap of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels at " + std::to_string(bits_) +
                            " bits needs " + std::to_string(bytes) + " bytes, more than " +
                            std::to_string(MaxBitmapBytes));
  Reallocate(width, height);
}

// Keeps the top left part that both sizes share and leaves the rest white. From 10 x 4 to 6 x 8,
// six pixels of each of the four old rows survive and rows 4 to 7 are white.
void TMemoryBitmap::Reallocate(int width, int height) {
  const std::size_t stride = RowStride(width, bits_);
  // Allocated before anything changes, so a failed allocation leaves the bitmap intact; after the
  // swap, old holds the previous pixels.
  std::vector<std::uint8_t> old(stride * std::size_t(height));
  old.swap(pixels_);
  const int oldWidth = width_, oldHeight = height_;
  const std::size_t oldStride = stride_;
  width_ = width;
  height_ = height;
  stride_ = stride;
  // Needs the new size and stride set above, since ScanLine works from them.
  FillRaw(0, 0, width_, height_, RawValueOf(clWhite));

  const int keepWidth = std::min(oldWidth, width_), keepHeight = std::min(oldHeight, height_);
  if (keepWidth <= 0)
    return; // rows of no pixels: nothing to copy, and no row storage to copy from
  for (int y = 0; y < keepHeight; ++y) {
    const std::uint8_t* from = old.data() + std::size_t(y) * oldStride;
    std::uint8_t* to = ScanLine(y);
    if (bits_ >= 8) {
      std::memcpy(to, from, std::size_t(keepWidth) * std::size_t(bits_ / 8));
    } else {
      // Copying whole bytes would bring along pixels beyond keepWidth: with 5 kept at 1 bit, the
      // other three bits of the byte must stay white.
      for (int x = 0; x < keepWidth; ++x)
        WriteRawPixel(to, x, bits_, ReadRawPixel(from, x, bits_));
    }
  }
}

std::uint8_t* TMemoryBitmap::ScanLine(int y) {
  return const_cast<std::uint8_t*>(static_cast<const TMemoryBitmap&>(*this).ScanLine(y));
}

// Only y is checked; staying within the row is up to the caller. The pointer is good until SetSize
// or SetPixelFormat replaces the storage.
const std::uint8_t* TMemoryBitmap::ScanLine(int y) const {
  if (y < 0 || y >= height_)
    throw std::out_of_range("scan line " + std::to_string(y) + " outside a bitmap of height " +
                            std::to_string(height_));
  return pixels_.data() + std::size_t(y) * stride_;
}

TCanvas& TMemoryBitmap::Canvas() {
  return *canvas_;
}

void TMemoryBitmap::CheckInside(int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside a " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " bitmap");
}

TColor TMemoryBitmap::Pixel(int x, int y) const {
  CheckInside(x, y);
  return ReadPixelColor(ScanLine(y), x, bits_, palette_);
}

void TMemoryBitmap::SetPixel(int x, int y, TColor color) {
  CheckInside(x, y);
  WriteRawPixel(ScanLine(y), x, bits_, RawValueOf(color));
}

void TMemoryBitmap::FillArea(const TRect& r, TColor color) {
  // Clips where SetPixel would throw; right and bottom are exclusive. In a 10 x 10 bitmap, {-5, 2,
  // 3, 20} becomes {0, 2, 3, 10}.
  const int left = std::max(r.Left, 0), top = std::max(r.Top, 0);
  const int right = std::min(r.Right, width_), bottom = std::min(r.Bottom, height_);
  if (left >= right || top >= bottom)
    return;
  FillRaw(left, top, right, bottom, RawValueOf(color));
}

// Expects a rectangle already inside the bitmap and not empty (or a 0 x 0 bitmap).
void TMemoryBitmap::FillRaw(int left, int top, int right, int bottom, std::uint32_t raw) {
  // Must come before ScanLine(top), which throws for row 0 of a bitmap with no rows.
  if (left >= right || top >= bottom)
    return;
  std::uint8_t* first = ScanLine(top);
  if (bits_ < 8) {
    // Sub-byte pixels share bytes with their neighbours: set them one by one.
    for (int y = top; y < bottom; ++y) {
      std::uint8_t* row = ScanLine(y);
      for (int x = left; x < right; ++x)
        WriteRawPixel(row, x, bits_, raw);
    }
    return;
  }
  // Build the span once in the first row, then copy it to the others.
  const std::size_t bytesPerPixel = std::size_t(bits_ / 8);
  std::uint8_t pixel[4];
  // Encoding one pixel at x = 0 of a scratch buffer gives the byte pattern to repeat, in the same
  // layout SetPixel writes.
  WriteRawPixel(pixel, 0, bits_, raw);
  std::uint8_t* span = first + std::size_t(left) * bytesPerPixel;
  const std::size_t count = std::size_t(right - left);
  if (bytesPerPixel == 1) {
    std::memset(span, pixel[0], count);
  } else {
    for (std::size_t i = 0; i < count; ++i)
      std::memcpy(span + i * bytesPerPixel, pixel, bytesPerPixel);
  }
  for (int y = top + 1; y < bottom; ++y)
    std::memcpy(ScanLine(y) + std::size_t(left) * bytesPerPixel, span, count * bytesPerPixel);
}

} // namespace qr
