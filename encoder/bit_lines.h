// Rows and columns of the module matrix packed as bits, for word-wide work.
//
// A TBitLine holds one row (or column) of up to 177 modules; bit i of the
// line is module i. Bits at and beyond the side are always 0.
#pragma once

#include <array>
#include <cstdint>

#include "version_tables.h"

namespace qr {

struct TBitLine {
  std::array<std::uint64_t, 3> w{};

  constexpr void Set(int i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
  bool Test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
  friend TBitLine operator&(TBitLine a, const TBitLine& b) {
    for (int i = 0; i < 3; ++i) a.w[i] &= b.w[i];
    return a;
  }
  friend TBitLine operator|(TBitLine a, const TBitLine& b) {
    for (int i = 0; i < 3; ++i) a.w[i] |= b.w[i];
    return a;
  }
  friend TBitLine operator^(TBitLine a, const TBitLine& b) {
    for (int i = 0; i < 3; ++i) a.w[i] ^= b.w[i];
    return a;
  }

  // The first n bits set.
  static TBitLine FirstBits(int n) {
    TBitLine l;
    for (int i = 0; i < 3; ++i) {
      const int bits = n - 64 * i;
      l.w[i] = bits >= 64 ? ~std::uint64_t{0} : bits <= 0 ? 0 : (std::uint64_t{1} << bits) - 1;
    }
    return l;
  }
};

using TBitLines = std::array<TBitLine, MaxSide>;

// Modules of one symbol packed by rows and by columns.
struct TPackedLines {
  TBitLines Rows;
  TBitLines Cols;
};

// The dark modules of one symbol.
struct TDarkLines : TPackedLines {
  int Side = 0;
};

// The penalty score of a symbol: runs, 2x2 blocks, finder-like patterns and
// the dark proportion, taken over rows and columns.
std::int32_t PenaltyOf(const TDarkLines& dark);

}  // namespace qr
