/*
 * Copies a text while replacing control characters and malformed bytes with printable escapes.
 * EscapedControls decides ASCII byte by byte and has Utf8At check anything higher, which is then
 * copied whole or written in octal. A backslash in the text is copied unchanged, so the result is
 * for reading, not for decoding.
 */
#include "terminal_text.h"

#include <cstdint>

namespace qrcli {
namespace {

void AppendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  // ESC is 27: its top two bits give 0, the next three 3 and the last three 3, hence \033.
  out += char('0' + (byte >> 6));
  out += char('0' + ((byte >> 3) & 7));
  out += char('0' + (byte & 7));
}

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char Letters[] = "abtnvfr"; // \a (7) to \r (13)
  if (c >= 7 && c <= 13) {
    out += '\\';
    out += Letters[c - 7];
  } else {
    AppendOctal(out, c);
  }
}

// The length of the UTF-8 sequence at text[i] and its code point; 0 when
// the bytes there are not one.
std::size_t Utf8At(std::string_view text, std::size_t i, std::uint32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // Leads from 0x80 to 0xC1 give 0, being continuation bytes or starts of overlong forms. Leads
  // above 0xF4 get 3 here and are refused by the next test.
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > text.size())
    return 0;
  // The mask keeps the lead's value bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. C2 9B
  // gives 2, then 2 << 6 | 0x1B = 0x9B.
  cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80)
      return 0;
    cp = cp << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < Least[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    return 0;
  return length;
}

} // namespace

std::string EscapedControls(std::string_view text, bool keepLines) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 0x20 || c == 0x7F) && !(keepLines && (c == '\n' || c == '\t')))
        AppendEscape(out, c);
      else
        out += char(c);
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    const std::size_t length = Utf8At(text, i, cp);
    if (length == 0) {
      AppendOctal(out, c);
      // Only one byte is skipped, so that a valid character right after a broken lead is still
      // recognised.
      ++i;
    } else if (cp <= 0x9F) { // a C1 control
      // Each byte of the sequence is escaped, so U+009B, stored as C2 9B, becomes \302\233.
      for (std::size_t k = 0; k < length; ++k)
        AppendOctal(out, static_cast<unsigned char>(text[i + k]));
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

} // namespace qrcli
