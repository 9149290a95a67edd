#include "unseen_characters.h"

#include <algorithm>
#include <span>

#include "sjis.h"

namespace qrcli {
namespace {

struct TRange {
  char32_t First;
  char32_t Last;
};

// Spaces shown as a space: a plain space in the name says what it is.
constexpr TRange OtherSpaces[] = {
    {0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A}, {0x202F, 0x202F}, {0x205F, 0x205F},
};

// Characters that show nothing, or change how what follows them shows.
constexpr TRange Unseen[] = {
    {0x0080, 0x009F}, // C1 controls
    {0x00AD, 0x00AD}, // soft hyphen
    {0x034F, 0x034F}, // combining grapheme joiner
    {0x061C, 0x061C}, // Arabic letter mark
    {0x115F, 0x1160}, // Hangul fillers
    {0x17B4, 0x17B5}, // Khmer inherent vowels
    {0x180B, 0x180F}, // Mongolian selectors and vowel separator
    {0x200B, 0x200F}, // zero-width space, joiners, direction marks
    {0x2028, 0x202E}, // line and paragraph separators, embeddings and overrides
    {0x2060, 0x206F}, // word joiner, invisible operators, isolates
    {0x3164, 0x3164}, // Hangul filler
    {0xFEFF, 0xFEFF}, // zero-width no-break space (byte-order mark)
    {0xFFA0, 0xFFA0}, // half-width Hangul filler
    {0xFFF9, 0xFFFB}, // interlinear annotation controls
};

bool IsIn(std::span<const TRange> ranges, char32_t c) {
  return std::ranges::any_of(ranges, [c](const TRange& r) { return c >= r.First && c <= r.Last; });
}

} // namespace

std::string WithSeenCharacters(const std::string& utf8) {
  std::u32string text = qr::Utf8ToCodePoints(utf8);
  if (std::ranges::none_of(text, [](char32_t c) { return c >= 0x80; }))
    return utf8;
  for (char32_t& c : text) {
    if (IsIn(OtherSpaces, c))
      c = U' ';
    else if (IsIn(Unseen, c))
      c = U'_';
  }
  return qr::CodePointsToUtf8(text);
}

} // namespace qrcli
