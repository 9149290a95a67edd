// The types and limits of the encoder's settings: how the data is spread
// over symbols, how automatic mode divides a piece, the ECI designators and
// the instruction sets. The component's encoder (qr_encoder.h) and the
// stages share them; this header includes nothing of the stages.
#pragma once

#include <cstdint>

namespace qr {

inline constexpr int MinVersion = 1;
inline constexpr int MaxVersion = 40;

// The most bytes one symbol holds: the numeric capacity of 40-L.
inline constexpr int MaxPieceBytes = 7089;

// Mode index: the segment modes, in the order of every per-mode array.
enum TModeIndex : int { miNumeric = 0, miAlphanumeric = 1, miByte = 2, miKanji = 3 };

// How the data is spread over symbols.
enum TQRMode : std::uint8_t {
  qrSingle,  // one symbol
  qrConnect, // 2..MaxConnectCount symbols joined by structured append
  qrPlus     // 2..MaxCount independent symbols
};

// The most symbols one division makes, and the most a structured append
// header can number (its index and total are four bits each).
inline constexpr int MaxCount = 1024;
inline constexpr int MaxConnectCount = 16;
inline constexpr int MaxColumn = 1024;
// Symbols per sheet row unless told otherwise.
inline constexpr int DefaultColumn = 16;

// How automatic mode divides a piece: the rule with one run of look-ahead,
// or the fewest bits.
enum TSegmentation : std::uint8_t { sgRule, sgOptimal };

// ECI designators: the header at the start of a symbol's data names the
// character set of the bytes after it. 0..999999 are written; -1 is none.
inline constexpr std::int32_t NoEci = -1;
inline constexpr std::int32_t EciShiftJis = 20;
inline constexpr std::int32_t EciUtf8 = 26;
inline constexpr std::int32_t MaxEciDesignator = 999999;

// The character set of a symbol's bytes: Shift_JIS (CP932, as Windows
// writes it), written with no ECI header, or UTF-8, written after the ECI
// header of UTF-8 in every symbol and never in Kanji mode. The one name for
// the text encoding of data and of the files the data comes from.
enum TCharset : std::uint8_t { chsShiftJIS, chsUTF8 };

// The instruction sets the mask scoring and the Reed-Solomon division can
// use (instruction_set.h chooses among them at run time).
enum class TInstructionSet {
  Portable, // plain C++: any processor
  Avx2,     // x86-64 with AVX2
  Avx512,   // x86-64 with AVX-512F and VPOPCNTQ
  Avx512Bw, // x86-64 with AVX-512F and BW, without VPOPCNTQ
};

} // namespace qr
