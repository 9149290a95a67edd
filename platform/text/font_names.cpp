#include "font_names.h"

#include <array>
#include <utility>

#include "sjis.h"

namespace qr {

namespace {

// Full-width Latin letters and spaces become ASCII, spaces go, letters are
// upper-cased: "ＭＳ Ｐゴシック" and "MS PGothic" both become "MSPゴシック"/"MSPGOTHIC".
std::u32string NormalizedName(std::u32string_view name) {
  std::u32string out;
  for (char32_t c : name) {
    if (c >= 0xFF01 && c <= 0xFF5E)
      c = c - 0xFF01 + 0x21;
    if (c == ' ' || c == 0x3000)
      continue;
    if (c >= 'a' && c <= 'z')
      c = c - 'a' + 'A';
    out.push_back(c);
  }
  return out;
}

constexpr std::array<std::pair<std::u32string_view, const char*>, 9> kWindowsFaces = {{
    {U"MSPゴシック", "IPAPGothic"},
    {U"MSPGOTHIC", "IPAPGothic"},
    {U"MSUIGOTHIC", "IPAPGothic"},
    {U"MSゴシック", "IPAGothic"},
    {U"MSGOTHIC", "IPAGothic"},
    {U"MSP明朝", "IPAPMincho"},
    {U"MSPMINCHO", "IPAPMincho"},
    {U"MS明朝", "IPAMincho"},
    {U"MSMINCHO", "IPAMincho"},
}};

} // namespace

std::string FamilyForFontName(std::u32string_view name) {
  const std::u32string key = NormalizedName(name);
  for (const auto& [windowsName, family] : kWindowsFaces)
    if (key == windowsName)
      return family;
  return CodePointsToUtf8(name);
}

} // namespace qr
