// Deterministic sample text for the round trips and the benchmarks, one kind
// of text per function.
//
// Every function takes a seed so that a failing case can be rebuilt exactly.
#pragma once

#include <cstdint>
#include <string>

namespace qrtest {

// Whether b is the first byte of a two-byte Shift_JIS character
// (0x81-0x9F or 0xE0-0xEB), so that a walk over the text can step over it.
bool IsKanjiLead(unsigned char b);

// n decimal digits.
std::string DigitText(int n, std::uint32_t seed);

// n characters of the 45-character alphanumeric set.
std::string AlphanumericText(int n, std::uint32_t seed);

// n bytes that only 8-bit byte mode can carry: control codes, lower case,
// punctuation and bytes >= 0x80, but never a possible Kanji lead byte.
std::string ByteText(int n, std::uint32_t seed);

// n bytes of any value, each drawn from all 256.
std::string AnyByteText(int n, std::uint32_t seed);

// chars two-byte Shift_JIS characters that exist in JIS X 0208: 漢字 first,
// then alternately one with a lead byte 0x81-0x9F and one with a lead byte
// 0xE0-0xEA, the latter cycling through all eleven lead bytes.
std::string KanjiText(int chars, std::uint32_t seed);

// chars consecutive level 1 Kanji in Shift_JIS, from lead bytes 0x89-0x97
// where every trail byte is a character, starting at a place the seed
// chooses; no character table is needed to make them.
std::string KanjiRunText(int chars, std::uint32_t seed);

// Repeating runs of digits, Kanji, alphanumeric characters and bytes, cut to at
// most n bytes without splitting a two-byte character.
std::string MixedText(int n, std::uint32_t seed);

// chars characters as UTF-8, from one to four bytes each: ASCII, Latin,
// Cyrillic, CJK in and outside JIS X 0208, and emoji.
std::string Utf8Text(int chars, std::uint32_t seed);

} // namespace qrtest
