/*
 * Finds, once per character, the face file and advance for caption text and keeps both in a map.
 * Advance and Runs go through that same lookup, so measured widths and drawn runs agree on which
 * characters have a face.
 */
#include "caption_fonts.h"

#include "cli_errors.h"
#include "font_engine.h"
#include "label_print_entries.h"
#include "sjis.h"
#include "text_forms.h"

namespace qrcli {

TCaptionFonts::TCaptionFonts(const std::string& fontName) {
  if (!fontName.empty())
    FFont.Name = ToShiftJis(fontName, "--font");
  LabelAdvanceEntry(); // a missing module is reported before any line
}

const TCaptionFonts::TGlyph& TCaptionFonts::Glyph(char32_t c) {
  if (const auto it = FGlyphs.find(c); it != FGlyphs.end())
    return it->second;
  TGlyph glyph;
  glyph.File = qr::TFontEngine::Default().FaceFileFor(FFont, c);
  if (!glyph.File.empty()) {
    const double advance = LabelAdvanceEntry()(glyph.File.c_str(), 0, unsigned(c));
    // A negative advance counts as no face: File is cleared, so Runs skips the character and its
    // advance stays 0.
    if (advance >= 0)
      glyph.Advance = advance;
    else
      glyph.File.clear();
  }
  // References into an unordered_map survive later inserts, so the result stays usable.
  return FGlyphs.emplace(c, std::move(glyph)).first->second;
}

double TCaptionFonts::Advance(char32_t c) {
  return Glyph(c).Advance;
}

std::vector<TCaptionRun> TCaptionFonts::Runs(std::u32string_view line) {
  std::vector<TCaptionRun> runs;
  for (char32_t c : line) {
    const TGlyph& glyph = Glyph(c);
    if (glyph.File.empty())
      continue;
    if (runs.empty() || runs.back().FontFile != glyph.File)
      runs.push_back({"", glyph.File});
    runs.back().Utf8 += qr::CodePointsToUtf8(std::u32string(1, c));
  }
  return runs;
}

} // namespace qrcli
