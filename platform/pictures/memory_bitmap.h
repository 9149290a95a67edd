// An in-memory device-independent bitmap in any of the six real formats.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics.h"

namespace qr {

class TBitmapCanvas;
class TFontEngine;

// The most pixel memory one bitmap takes; a larger size is refused
// (std::length_error naming the size) rather than tried.
inline constexpr std::size_t MaxBitmapBytes = std::size_t(1) << 30;

// Rows run top to bottom, each padded to a multiple of 4 bytes, so ScanLine
// rows have the layout of a Windows DIB. A new bitmap is pfDevice (stored as
// 24 bits) and 0 x 0.
//
// Pixels that appear when the bitmap grows are white, because white is the
// quiet background everything here is drawn on.
//
// Palette formats without a palette of their own get DefaultPalette(). A
// palette given while the format is a direct-colour one is kept and used
// when a palette format it fits is chosen later.
class TMemoryBitmap : public TBitmap {
public:
  TMemoryBitmap();
  TMemoryBitmap(int width, int height, TPixelFormat pf = TPixelFormat::pfDevice);
  // Text drawn through Canvas() uses fonts; by default the process-wide engine.
  TMemoryBitmap(int width, int height, TPixelFormat pf, TFontEngine& fonts);
  ~TMemoryBitmap() override;
  // The canvas refers back to its bitmap, so bitmaps are copied with Clone().
  TMemoryBitmap(const TMemoryBitmap&) = delete;
  TMemoryBitmap& operator=(const TMemoryBitmap&) = delete;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  std::unique_ptr<TGraphic> Clone() const override;

  TPixelFormat PixelFormat() const override { return FFormat; }
  void SetPixelFormat(TPixelFormat pf) override;
  // Throws std::invalid_argument for a negative size, std::length_error for
  // one above MaxBitmapBytes.
  void SetSize(int width, int height) override;
  const TPalette& Palette() const override { return FPalette; }
  // Replaces the colour table; pixels keep their indices. An empty palette
  // restores the default one. Throws std::invalid_argument when it has more
  // entries than the format can index.
  void SetPalette(const TPalette& palette) override;
  // Throws std::out_of_range outside 0 <= y < Height().
  std::uint8_t* ScanLine(int y) override;
  const std::uint8_t* ScanLine(int y) const override;
  TCanvas& Canvas() override;

  int BitsPerPixelStored() const { return FBits; }
  std::size_t Stride() const { return FStride; }
  // Throw std::out_of_range outside the bitmap.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  // Fills the part of r inside the bitmap with the stored form of color.
  void FillArea(const TRect& r, TColor color);
  // The raw pixel value color is stored as (nearest palette entry for palette formats).
  std::uint32_t RawValueOf(TColor color) const;

private:
  void Reallocate(int width, int height);
  void FillRaw(int left, int top, int right, int bottom, std::uint32_t raw);
  void CheckInside(int x, int y) const;
  std::size_t MaxPaletteSize() const;

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FFormat = TPixelFormat::pfDevice;
  int FBits = 24;
  std::size_t FStride = 0;
  TPalette FPalette;
  std::vector<std::uint8_t> FPixels;
  TFontEngine& FFonts;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

} // namespace qr
