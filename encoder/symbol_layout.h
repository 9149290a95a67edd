// The fixed layout of one version: which modules the function patterns take,
// which of them are dark, and where each codeword's eight bits go. Every
// symbol of a version shares it, so the encoder builds it once per version.
#pragma once

#include <cstdint>

#include "bit_plane.h"
#include "version_tables.h"

namespace qr {

// Where a codeword goes. Most codewords fill both columns of a column pair
// over four or five rows. Counting the pair's modules right column first,
// row by row, the codeword starts at the right module of Rows[0] (Shift 2)
// or at its left one (Shift 1); with X = byte << Shift, Rows[t] takes bit
// 9 - 2t of X in the right column and bit 8 - 2t in the left. Rows no bit
// reaches, and all rows of the other codewords (at a turn of the zigzag or
// beside a pattern), point at the spare row; those are placed bit by bit
// from an irregular entry.
struct TCodewordSpot {
  std::uint8_t Rows[5];
  std::uint8_t Column;  // the left column of the pair
  std::uint8_t Shift;
};

struct TIrregularCodeword {
  std::uint16_t Index;  // codeword number
  std::uint8_t Row[8];  // of bit 7 down to bit 0
  std::uint8_t Column[8];
};

struct TSymbolLayout {
  int Version = 0;  // 0 until built
  int Side = 0;
  TBitPlane Function;      // function modules, format and version areas included
  TBitPlane FunctionDark;  // the dark ones among them
  TBitPlane Free;          // modules that take data or remainder bits
  TCodewordSpot Spots[MaxTotalCodewords];
  TIrregularCodeword Irregular[MaxTotalCodewords];
  int IrregularCount = 0;
};

// Fills layout for the version of spec.
void BuildSymbolLayout(const TVersionSpec& spec, TSymbolLayout& layout);

}  // namespace qr
