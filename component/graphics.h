// The narrow drawing interfaces the component paints through.
//
// The component knows pictures only through these classes; platform/ gives
// the implementations (in-memory bitmaps with real font rendering, vector
// pictures, and later the display, clipboard and printer adapters).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qr {

// A colour as 0x00BBGGRR: red in the low byte.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr std::uint8_t RedOf(TColor c) {
  return c & 0xFF;
}
inline constexpr std::uint8_t GreenOf(TColor c) {
  return (c >> 8) & 0xFF;
}
inline constexpr std::uint8_t BlueOf(TColor c) {
  return (c >> 16) & 0xFF;
}
inline constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

struct TRect {
  int Left, Top, Right, Bottom; // Right and Bottom are excluded
};

// A small picture's pixels, row by row (a logo): drawn stretched over a box.
struct TPixelImage {
  int Width = 0, Height = 0;
  std::vector<TColor> Pixels;
};

// Font attributes. Name empty means the platform's default face.
struct TFont {
  std::string Name; // Shift_JIS, like every text of the component
  int Size = 9;     // points
  int Dpi = 96;     // pixels per inch of the surface: a point is Dpi / 72 pixels
  TColor Color = clBlack;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TFont&) const = default;
};

// A drawing surface. Texts are Shift_JIS bytes.
class TCanvas {
public:
  virtual ~TCanvas() = default;
  TColor BrushColor = clWhite; // the brush is always solid
  TFont Font;
  // Fills Left <= x < Right, Top <= y < Bottom with the brush.
  virtual void FillRect(const TRect& r) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  // Draws text with the top-left of its box at (x, y), the box filled with the brush.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  // Draws the image stretched over box, each pixel of the box in the colour
  // of the image's pixel under its middle. Vector pictures keep the image as
  // one; by default it is drawn as fills of runs of one colour. The brush is
  // kept.
  virtual void DrawImage(const TRect& box, std::shared_ptr<const TPixelImage> image);
};

// The runs of one colour, row by row, that draw image stretched over box,
// only those inside clip.
void ForEachImageRun(const TRect& box, const TPixelImage& image, const TRect& clip,
                     const std::function<void(const TRect& run, TColor colour)>& each);

enum class TPixelFormat : std::uint8_t {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};

int BitsPerPixel(TPixelFormat pf); // 0 for pfDevice and pfCustom

// A palette entry, as a colour.
using TPalette = std::vector<TColor>;

class TGraphic {
public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
};

// A device-independent bitmap: rows top to bottom, each directly addressable.
// Pixels of 1 and 4 bits are packed most significant bits first.
// Pixels of 24 and 32 bits are stored blue, green, red(, unused).
class TBitmap : public TGraphic {
public:
  virtual TPixelFormat PixelFormat() const = 0;
  // Changes the format, converting the pixels (pfDevice and pfCustom store 24 bits).
  virtual void SetPixelFormat(TPixelFormat pf) = 0;
  // Changes the size; pixels inside both sizes keep their values.
  virtual void SetSize(int width, int height) = 0;
  virtual const TPalette& Palette() const = 0;
  virtual void SetPalette(const TPalette& palette) = 0;
  virtual std::uint8_t* ScanLine(int y) = 0;
  virtual const std::uint8_t* ScanLine(int y) const = 0;
  virtual TCanvas& Canvas() = 0;
};

// A recorded vector picture (filled rectangles and texts).
class TMetafile : public TGraphic {
public:
  virtual void SetSize(int width, int height) = 0;
  // Opens a recording canvas; recording ends when it is destroyed.
  virtual std::unique_ptr<TCanvas> Record() = 0;
};

// Makes the graphics the component needs; platform/ implements it.
class TGraphicsFactory {
public:
  virtual ~TGraphicsFactory() = default;
  virtual std::unique_ptr<TBitmap> NewBitmap() = 0;
  virtual std::unique_ptr<TMetafile> NewMetafile() = 0;
};

} // namespace qr
