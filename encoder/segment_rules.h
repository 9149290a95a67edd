// The rules of a segment's bits that QR Code, Micro QR and rMQR share: the
// characters of each mode, the 13-bit value of a Kanji character, the ECI
// header's designator and the pad codewords. The families differ only in
// their mode indicators and count lengths, which each keeps with its tables.
#pragma once

#include <cstdint>

#include "version_tables.h"

namespace qr {

// The mode indicator of an ECI header (0111; rMQR writes it in three bits, 111).
inline constexpr int EciModeIndicator = 7;

// The pad codewords that fill the data codewords after the terminator, in turn.
inline constexpr std::uint8_t PadCodewords[2] = {0xEC, 0x11};

// The 13-bit value of a Shift_JIS Kanji pair: the code less 0x8140 (or
// 0xC140), its high byte times 0xC0 plus its low byte.
constexpr int KanjiValue(std::uint8_t lead, std::uint8_t trail) {
  const int v = lead <= 0x9F ? (lead - 0x81) * 0xC0 : (lead - 0xC1) * 0xC0;
  return v + (trail - 0x40);
}

// The bits n bytes take as the characters of a segment in mode m (a
// TModeIndex): three digits in 10 bits (a last one or two in 4 or 7), two
// alphanumeric characters in 11 (a last one in 6), a byte in 8, a two-byte
// Kanji character in 13. The mode indicator and the count come on top.
constexpr int CharacterBits(int m, int n) {
  switch (m) {
  case miNumeric:
    return 10 * (n / 3) + (n % 3 == 1 ? 4 : n % 3 == 2 ? 7 : 0);
  case miAlphanumeric:
    return 11 * (n / 2) + 6 * (n % 2);
  case miByte:
    return 8 * n;
  default:
    return 13 * (n / 2);
  }
}

// An ECI designator in one, two or three bytes; the first byte's leading
// bits (0, 10 or 110) tell the reader how many follow.
constexpr int EciDesignatorBits(std::int32_t eci) {
  return eci < (1 << 7) ? 8 : eci < (1 << 14) ? 16 : 24;
}
constexpr std::uint32_t EciDesignatorCode(std::int32_t eci) {
  const auto value = static_cast<std::uint32_t>(eci);
  return eci < (1 << 7) ? value : eci < (1 << 14) ? 0x8000u | value : 0xC00000u | value;
}

} // namespace qr
