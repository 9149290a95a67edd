// Measures and renders Shift_JIS text with FreeType in fonts chosen by fontconfig.
#pragma once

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

// Glyph coverage for one text box, 0 (no ink) to 255, row by row.
struct TTextMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
  std::uint8_t At(int x, int y) const {
    return Coverage[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
  }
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
  // An engine that sees only the fonts in these directories (none: no fonts).
  static std::unique_ptr<TFontEngine>
  FromFontDirectories(const std::vector<std::string>& directories);

  ~TFontEngine();
  TFontEngine(const TFontEngine&) = delete;
  TFontEngine& operator=(const TFontEngine&) = delete;

  TTextExtent Measure(const TFont& font, std::string_view sjisText);
  TTextMask Render(const TFont& font, std::string_view sjisText);
  // The file of the face the font resolves to (empty when there is none).
  std::string PrimaryFaceFile(const TFont& font);
  // The file of the face that draws code point cp in this font.
  std::string FaceFileFor(const TFont& font, char32_t cp);

private:
  struct TImpl;
  explicit TFontEngine(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> impl_;
};

} // namespace qr
