// Rows and columns of the module matrix packed as bits, for word-wide work.
//
// A TBitLine holds one row (or column) of up to 177 modules; bit i of the
// line is module i. Bits at and beyond the side are always 0.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "version_tables.h"

namespace qr {

struct TBitLine {
  std::array<std::uint64_t, 3> w{};

  constexpr void Set(int i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
  bool Test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
  int Count() const { return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]); }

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
  friend TBitLine operator~(TBitLine a) {
    for (auto& x : a.w) x = ~x;
    return a;
  }
  // Bit i of the result is bit i + k of this line (0 < k < 64).
  TBitLine Down(int k) const {
    return {{(w[0] >> k) | (w[1] << (64 - k)), (w[1] >> k) | (w[2] << (64 - k)), w[2] >> k}};
  }
  // Bit i of the result is bit i - 1 of this line.
  TBitLine Up1() const { return {{w[0] << 1, (w[1] << 1) | (w[0] >> 63), (w[2] << 1) | (w[1] >> 63)}}; }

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
