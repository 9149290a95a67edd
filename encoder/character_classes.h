// Which bytes each encoding mode can write, and the Shift_JIS byte classes.
//
// The one home of these rules: the data encoder, the division of the data
// and the explanations of the command-line tool all ask here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "version_tables.h"

namespace qr {

// A byte that leads a Shift_JIS two-byte character.
constexpr bool IsLeadByte(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A byte that can be the second byte of a Shift_JIS two-byte character.
constexpr bool InTrailBytes(std::uint8_t b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// A lead byte of the two Kanji ranges 0x8140-0x9FFC and 0xE040-0xEBBF.
constexpr bool IsKanjiLead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEB);
}

// A two-byte character inside the Kanji ranges.
constexpr bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
  return IsKanjiLead(lead) && InTrailBytes(trail) && !(lead == 0xEB && trail > 0xBF);
}

// A byte inside a UTF-8 character, after its first byte (10xxxxxx).
constexpr bool IsUtf8Continuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// The most continuation bytes one UTF-8 character has.
inline constexpr int MaxUtf8Continuation = 3;

// Text of bytes below 0x80 only: the same characters in ASCII, UTF-8 and
// Shift_JIS, so it needs no conversion and no ECI header.
constexpr bool IsAscii(std::string_view s) {
  for (const char c : s) {
    if (static_cast<std::uint8_t>(c) >= 0x80)
      return false;
  }
  return true;
}

// The bytes of the well-formed UTF-8 character at the start of s (1..4); 0
// when none starts there (a stray or missing continuation byte, an overlong
// form, a surrogate, or a code point past U+10FFFF).
constexpr int Utf8CharLength(std::string_view s) {
  if (s.empty())
    return 0;
  const auto lead = static_cast<std::uint8_t>(s[0]);
  const int n = lead < 0x80         ? 1
                : (lead >> 5) == 6  ? 2
                : (lead >> 4) == 14 ? 3
                : (lead >> 3) == 30 ? 4
                                    : 0;
  if (n == 0 || s.size() < std::size_t(n))
    return 0;
  std::uint32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
  for (int i = 1; i < n; ++i) {
    const auto c = static_cast<std::uint8_t>(s[std::size_t(i)]);
    if (!IsUtf8Continuation(c))
      return 0;
    cp = cp << 6 | (c & 0x3Fu);
  }
  constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

// The offset of the first byte of s that starts no well-formed UTF-8
// character; s.size() when all of s is UTF-8.
constexpr std::size_t FirstInvalidUtf8(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size()) {
    const int n = Utf8CharLength(s.substr(at));
    if (n == 0)
      return at;
    at += std::size_t(n);
  }
  return at;
}

constexpr bool IsDigit(std::uint8_t b) {
  return b >= '0' && b <= '9';
}

// The value of each alphanumeric-mode character, -1 for the others.
constexpr std::array<std::int8_t, 256> MakeAlnumValues() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t)
    v = -1;
  for (int i = 0; i < 10; ++i)
    t['0' + i] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 26; ++i)
    t['A' + i] = static_cast<std::int8_t>(10 + i);
  const char* symbols = " $%*+-./:";
  for (int i = 0; symbols[i] != 0; ++i)
    t[static_cast<unsigned char>(symbols[i])] = static_cast<std::int8_t>(36 + i);
  return t;
}
inline constexpr auto AlnumValue = MakeAlnumValues();

constexpr bool IsAlphanumeric(std::uint8_t b) {
  return AlnumValue[b] >= 0;
}

// The cheapest mode of each byte as a segment's first byte: a digit, another
// alphanumeric character, a possible Kanji lead byte, or any other byte.
constexpr std::array<std::uint8_t, 256> MakeSegmentClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    t[b] = IsDigit(byte)          ? miNumeric
           : IsAlphanumeric(byte) ? miAlphanumeric
           : IsKanjiLead(byte)    ? miKanji
                                  : miByte;
  }
  return t;
}
inline constexpr auto SegmentClasses = MakeSegmentClasses();

// The class of the character at p of a piece of n bytes: its cheapest mode.
// A Kanji character is a whole pair, and only where Kanji mode is allowed
// (Shift_JIS data); any other lead byte is a byte.
inline int SegmentClass(const std::uint8_t* piece, int p, int n, bool kanjiAllowed) {
  const int c = SegmentClasses[piece[p]];
  if (c != miKanji)
    return c;
  return kanjiAllowed && n - p >= 2 && IsKanjiPair(piece[p], piece[p + 1]) ? miKanji : miByte;
}

// 1-based position of the first byte (or two-byte character) of bytes that
// mode (a TModeIndex) cannot write; 0 when it can write them all. Byte mode
// writes any byte.
constexpr std::size_t FirstUnwritableByte(std::span<const std::uint8_t> bytes, int mode) {
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    switch (mode) {
    case miNumeric:
      if (!IsDigit(b))
        return i + 1;
      break;
    case miAlphanumeric:
      if (!IsAlphanumeric(b))
        return i + 1;
      break;
    case miKanji:
      if (i + 1 >= n || !IsKanjiPair(b, bytes[i + 1]))
        return i + 1;
      ++i; // the pair's second byte
      break;
    default:
      return 0;
    }
  }
  return 0;
}

} // namespace qr
