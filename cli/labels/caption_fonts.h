// The caption font of a label run: which face file draws each character
// (the --font face, or the face fontconfig falls back to), the advance
// cairo draws it with, and a line cut into runs of one face.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics.h"

namespace qrcli {

struct TCaptionRun {
  std::string Utf8;
  std::string FontFile;
};

class TCaptionFonts {
public:
  // fontName: --font as UTF-8, empty for the system's default face. Loads
  // the print module (EInputError when it cannot be loaded).
  explicit TCaptionFonts(const std::string& fontName);

  // Millimetres at one point; 0 for a character no face draws.
  double Advance(char32_t c);
  // The line in runs of one face; characters no face draws are left out.
  std::vector<TCaptionRun> Runs(std::u32string_view line);

private:
  struct TGlyph {
    std::string File; // empty: no face draws it
    double Advance = 0;
  };
  const TGlyph& Glyph(char32_t c);

  qr::TFont FFont;
  std::unordered_map<char32_t, TGlyph> FGlyphs;
};

} // namespace qrcli
