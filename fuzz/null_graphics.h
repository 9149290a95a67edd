// Graphics without pixels, so that a fuzz target exercises the component's
// logic without spending its time on pictures: bitmaps stay 0 x 0 whatever
// size they are given, so nothing is drawn or turned.
#pragma once

#include <memory>

#include "graphics.h"

namespace qrfuzz {

class TNullCanvas : public qr::TCanvas {
public:
  void FillRect(const qr::TRect&) override {}
  int TextWidth(const std::string& text) override { return 6 * int(text.size() % 100000); }
  int TextHeight(const std::string&) override { return 10; }
  void TextOut(int, int, const std::string&) override {}
};

class TNullBitmap : public qr::TBitmap {
public:
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  std::unique_ptr<qr::TGraphic> Clone() const override {
    return std::make_unique<TNullBitmap>(*this);
  }
  qr::TPixelFormat PixelFormat() const override { return FFormat; }
  void SetPixelFormat(qr::TPixelFormat pf) override { FFormat = pf; }
  void SetSize(int, int) override {}
  const qr::TPalette& Palette() const override { return FPalette; }
  void SetPalette(const qr::TPalette& palette) override { FPalette = palette; }
  // No row exists: a bitmap of no rows is never asked for one.
  std::uint8_t* ScanLine(int) override { return nullptr; }
  const std::uint8_t* ScanLine(int) const override { return nullptr; }
  qr::TCanvas& Canvas() override { return FCanvas; }
  TNullBitmap() = default;
  TNullBitmap(const TNullBitmap& other)
      : qr::TBitmap(), FFormat(other.FFormat), FPalette(other.FPalette) {}

private:
  qr::TPixelFormat FFormat = qr::TPixelFormat::pfDevice;
  qr::TPalette FPalette;
  TNullCanvas FCanvas;
};

class TNullMetafile : public qr::TMetafile {
public:
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  std::unique_ptr<qr::TGraphic> Clone() const override {
    return std::make_unique<TNullMetafile>(*this);
  }
  void SetSize(int width, int height) override {
    FWidth = width;
    FHeight = height;
  }
  std::unique_ptr<qr::TCanvas> Record() override { return std::make_unique<TNullCanvas>(); }

private:
  int FWidth = 0;
  int FHeight = 0;
};

class TNullFactory : public qr::TGraphicsFactory {
public:
  std::unique_ptr<qr::TBitmap> NewBitmap() override { return std::make_unique<TNullBitmap>(); }
  std::unique_ptr<qr::TMetafile> NewMetafile() override {
    return std::make_unique<TNullMetafile>();
  }
};

} // namespace qrfuzz
