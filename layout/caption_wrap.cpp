/*
 * Breaks a caption into lines paragraph by paragraph: WrapCaption cuts the text at line feeds, and
 * WrapParagraph fills lines from what is left, measuring with the caller's advance function.
 */
#include "caption_wrap.h"

namespace qrlayout {
namespace {

std::u32string_view Trimmed(std::u32string_view line) {
  while (!line.empty() && line.front() == U' ')
    line.remove_prefix(1);
  while (!line.empty() && line.back() == U' ')
    line.remove_suffix(1);
  return line;
}

// One paragraph (no line feed) into lines, greedily.
void WrapParagraph(std::u32string_view text, double widthMm, double sizePt, const TAdvance& advance,
                   std::vector<std::u32string>& lines) {
  text = Trimmed(text);
  // Each pass takes at least one character, since the first is accepted whatever its width, so the
  // loop ends. Trimming keeps a space from standing at index 0, which frees 0 to mean none in
  // lastSpace.
  while (!text.empty()) {
    double width = 0;
    std::size_t end = 0;       // characters that fit
    std::size_t lastSpace = 0; // a space inside them, 0: none
    for (; end < text.size(); ++end) {
      const double next = width + advance(text[end]) * sizePt;
      if (next > widthMm && end > 0)
        break;
      width = next;
      if (text[end] == U' ')
        lastSpace = end;
    }
    // A break at a space keeps words whole, unless the whole rest fits.
    const std::size_t cut = end < text.size() && lastSpace > 0 ? lastSpace : end;
    // At one unit a character and a width of five, "abc defg" stops at end 5 with lastSpace 3:
    // "abc" is the line, "defg" remains.
    lines.emplace_back(Trimmed(text.substr(0, cut)));
    text = Trimmed(text.substr(cut));
  }
}

} // namespace

double LineWidthMm(std::u32string_view line, double sizePt, const TAdvance& advance) {
  double width = 0;
  for (char32_t c : line)
    width += advance(c);
  return width * sizePt;
}

std::vector<std::u32string> WrapCaption(std::u32string_view text, double widthMm, double sizePt,
                                        const TAdvance& advance) {
  std::vector<std::u32string> lines;
  // An empty paragraph adds no line: "a\n\nb" gives two lines, an empty text none.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t feed = text.find(U'\n', start);
    const std::size_t end = feed == std::u32string_view::npos ? text.size() : feed;
    std::u32string_view paragraph = text.substr(start, end - start);
    if (paragraph.ends_with(U'\r'))
      paragraph.remove_suffix(1);
    WrapParagraph(paragraph, widthMm, sizePt, advance, lines);
    start = end + 1;
  }
  return lines;
}

} // namespace qrlayout
