// Measures and renders Shift_JIS text with FreeType in fonts chosen by fontconfig.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics.h"

namespace qr {

struct TTextExtent {
  int Width = 0;  // sum of the glyph advances, in pixels
  int Height = 0; // ascent + descent of the font, in pixels
  int Ascent = 0; // from the top of the box to the baseline, in pixels
};

// A part of a text box: Left and Top from the box's top-left corner.
struct TTextWindow {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Glyph coverage for a text box or the part of it a window asked for, 0 (no
// ink) to 255, row by row. Left and Top place the mask inside the text box.
struct TTextMask {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
  std::uint8_t At(int x, int y) const {
    return Coverage[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
  }
};

// One glyph of a laid-out text: the face that draws it (with the bold or
// slant made for it), its index there, and the pen position before it.
struct TPlacedGlyph {
  char32_t CodePoint = 0;
  std::string File;
  int FaceIndex = 0;
  bool Embolden = false, Oblique = false;
  unsigned Glyph = 0;   // 0: the face's missing-glyph box
  std::int64_t Pen = 0; // pixels from the text's start, as Render places it
  bool Outline = false; // the face has outlines, not bitmaps only
};

// Loaded faces, glyph advances and font matches are cached, so repeated
// measuring is cheap. Not thread-safe: use one engine per thread.
//
// Sizes are points at 96 pixels per inch; a Size of 0 or less measures as
// nothing. When no font can be found at all, every text measures 0 x 0 and
// renders as an empty mask.
class TFontEngine {
public:
  // The engine for the system's fontconfig setup, made on first use.
  static TFontEngine& Default();
  // Another engine for the system's fontconfig setup, for a thread of its own.
  static std::unique_ptr<TFontEngine> ForSystemFonts();
  // An engine that sees only the fonts in these directories (none: no fonts).
  static std::unique_ptr<TFontEngine>
  FromFontDirectories(const std::vector<std::string>& directories);

  ~TFontEngine();
  TFontEngine(const TFontEngine&) = delete;
  TFontEngine& operator=(const TFontEngine&) = delete;

  // The layout of the last few texts is kept, so measuring and drawing the
  // same comment again, piece after piece, costs little. A width beyond the
  // 32-bit range is reported as the largest int.
  TTextExtent Measure(const TFont& font, std::string_view sjisText);
  // The line height alone, without laying the text out.
  int LineHeight(const TFont& font);
  TTextMask Render(const TFont& font, std::string_view sjisText);
  // Only the part of the box inside window: memory and work follow the
  // window, not the length of the text.
  TTextMask Render(const TFont& font, std::string_view sjisText, const TTextWindow& window);
  // The file of the face the font resolves to (empty when there is none).
  std::string PrimaryFaceFile(const TFont& font);
  // The file of the face that draws code point cp in this font.
  std::string FaceFileFor(const TFont& font, char32_t cp);
  // Each code point of the text with the glyph Render draws for it and
  // where; empty when the font resolves to no face.
  std::vector<TPlacedGlyph> PlaceGlyphs(const TFont& font, std::string_view sjisText);

private:
  struct TImpl;
  explicit TFontEngine(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> FImpl;
};

} // namespace qr
