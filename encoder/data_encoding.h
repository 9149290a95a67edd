// Data encoding: a piece's bytes become the data codewords of one symbol,
// in three steps, each a function of its own:
//   ChooseSegments   the piece divided into segments for the symbol's version
//   WriteBitStream   the header (structured append, ECI) and the segments as bits
//   FinishCodewords  the terminator and the pad codewords up to the level's count
// Segments are written in numeric, alphanumeric, 8-bit byte or Kanji mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "encoder_settings.h"
#include "optimal_segmentation.h"
#include "version_tables.h"

namespace qr {

// How a piece is divided and written.
struct TDataChoice {
  std::int32_t Version = 1;
  std::int32_t Eclevel = 0;
  std::int32_t Emode = -1;             // -1 automatic, else the one mode index of the whole piece
  TSegmentation Segmentation = sgRule; // how automatic mode divides
  bool KanjiAllowed = true;            // Shift_JIS data; any other ECI is never written in Kanji
  bool PairsAsBytes = false;           // the fewest-bits division may write a Kanji pair as bytes
};

// What precedes the segments of a symbol.
struct TDataHeader {
  bool StructuredAppend = false; // the series header: index, total and parity
  std::int32_t Index = 0;        // 0-based place in the series
  std::int32_t Total = 1;        // symbols in the series
  std::int32_t Parity = 0;       // the xor of every data byte of the series
  std::int32_t Eci = NoEci;      // the ECI header's designator, NoEci for none
};

// The bits the header takes.
std::int32_t HeaderBits(const TDataHeader& header);

// Room for dividing the longest piece; the caller keeps it between symbols.
struct TSegmentWork {
  TOptimalSegmenter Optimal;
  std::array<TSegment, MaxPieceBytes> Rule; // the rule division's segments
};

struct TSegments {
  std::span<const TSegment> List; // in order, into the work's room
  std::int32_t Bits = 0;          // indicators, counts and characters of all of them
  bool Writable = true;           // false: the mode asked for cannot write the piece
};

// The segments of piece. A fixed mode gives one segment; automatic mode
// divides by the rule (the cheaper run is split off when that saves bits,
// one run of look-ahead) or with the fewest bits. The rule division stops
// once its segments take more than bitLimit bits (Bits then says so).
TSegments ChooseSegments(std::span<const std::uint8_t> piece, const TDataChoice& choice,
                         std::int32_t bitLimit, TSegmentWork& work);

// The fewest-bits division alone (optimal_encoding.cpp), which ChooseSegments
// takes for automatic mode with sgOptimal.
TSegments OptimalSegments(std::span<const std::uint8_t> piece, const TDataChoice& choice,
                          TOptimalSegmenter& segmenter);

// Writes the header and the segments of piece from the first bit of out and
// returns the bits written. out is the level's data codewords and eight
// bytes more (the writer stores eight bytes at a time), and the segments
// must fit the data codewords.
std::int32_t WriteBitStream(const TDataHeader& header, std::span<const std::uint8_t> piece,
                            std::span<const TSegment> segments, std::int32_t version,
                            std::span<std::uint8_t> out);

// After the first bits bits of out, the terminator (shortened where fewer
// than four bits are left), zero bits to the codeword's end and the pad
// codewords 0xEC 0x11 in turn, up to dataCodewords codewords.
void FinishCodewords(std::int32_t bits, std::int32_t dataCodewords, std::span<std::uint8_t> out);

} // namespace qr
