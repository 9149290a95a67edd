// Input data: the text to data bytes (tilde escapes read when asked), the
// data divided into pieces without splitting a character, the division
// checked, and the structured append parity.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "encode_error.h"
#include "encoder_settings.h"

namespace qr {

// The data bytes of a text.
struct TLoadedData {
  std::int32_t Len = 0;         // data bytes
  bool Binary = false;          // an escape produced a control code other than TAB, LF, CR
  bool BinaryOperation = false; // the escapes were read; false after a malformed one
};

// code into data: its Len bytes, then four zero bytes. With binaryOperation,
// '~hh..~' gives the bytes of its hexadecimal pairs and '~~' a tilde; a
// malformed escape makes the whole text literal (BinaryOperation false).
TLoadedData LoadData(std::string_view code, bool binaryOperation, std::vector<std::uint8_t>& data);

// Piece boundaries: piece k (1..count) is the bytes from Offsets[k - 1] up to Offsets[k].
using TOffsets = std::array<std::int32_t, MaxCount + 1>;

// Where a division may not put a boundary.
struct TDivisionRules {
  bool DoubleByte = true; // never inside a Shift_JIS two-byte character
  bool Utf8 = false;      // never inside a UTF-8 character (instead of the above)
};

// What a division made.
struct TDivision {
  std::int32_t Count = 1;
  TQRMode Mode = qrSingle;
};

// Divides the len bytes of data (followed by four readable bytes) into
// count pieces of a chunk each (raised by one only when the last piece still
// gets a byte) and the rest in the last. A boundary that falls inside a
// character moves to the character's start, or past its end when the
// character starts the piece; each boundary is taken from where the plain
// byte division puts it, so the moves never add up. The count made can be
// smaller than asked; the mode follows it (one piece single, more than
// MaxConnectCount plus, otherwise connect unless plus was asked for).
TDivision DivideData(std::span<const std::uint8_t> data, std::int32_t len, std::int32_t count,
                     TQRMode mode, TDivisionRules rules, TOffsets& offsets);

// Raises EQRParameterError ("Illegal NAME : VALUE") for the first setting or offset that is out of
// range or makes an empty piece.
void CheckDivision(std::int32_t len, std::int32_t count, TQRMode mode, std::int32_t column,
                   const TOffsets& offsets);

// The structured append parity: the xor of every data byte.
std::uint8_t SeriesParity(std::span<const std::uint8_t> data);

// The bytes of piece k (1-based) of len bytes of data; empty when its
// offsets do not lie inside the data (a division of other data).
std::span<const std::uint8_t> PieceOf(std::span<const std::uint8_t> data, std::int32_t len,
                                      const TOffsets& offsets, std::int32_t k);

// 1-based position of ch in s at or after start; 0 when there is none.
std::int32_t FindChar(std::uint8_t ch, const std::string& s, std::int32_t start);

} // namespace qr
