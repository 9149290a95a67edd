// A canvas that draws onto a TMemoryBitmap.
#pragma once

#include "graphics.h"

namespace qr {

class TMemoryBitmap;
class TFontEngine;

class TBitmapCanvas : public TCanvas {
public:
  TBitmapCanvas(TMemoryBitmap& bitmap, TFontEngine& fonts) : FBitmap(bitmap), FFonts(fonts) {}

  // Clipped to the bitmap; an empty or inverted rectangle fills nothing.
  void FillRect(const TRect& r) override;
  int TextWidth(const std::string& text) override;
  // The font's line height (ascent + descent), whatever the text.
  int TextHeight(const std::string& text) override;
  // Fills the text box with the brush, then blends the glyphs over it in
  // Font.Color. Ink stays inside the box; nothing outside it is touched.
  void TextOut(int x, int y, const std::string& text) override;

private:
  TMemoryBitmap& FBitmap;
  TFontEngine& FFonts;
};

} // namespace qr
