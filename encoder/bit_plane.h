// One bit per module: the module matrix is held as bit planes, so that the
// mask and penalty work one 64-bit word, not one module, at a time.
//
// A plane is stored by columns: line c holds column c, bit r of it the
// module in row r, in four words. Codeword placement fills whole columns
// (the zigzag runs up and down column pairs), and every penalty rule reads
// the same along rows and along columns, so nothing needs the other order.
#pragma once

#include <cstdint>
#include <cstring>

#include "version_tables.h"

namespace qr {

inline constexpr int PlaneWords = 4;

// Words a line of the given side needs: 1 for versions 1..11, 2 up to 27, 3 beyond.
constexpr int WordsFor(int side) {
  return (side + 63) / 64;
}

// The first n bits of word w of a line.
constexpr std::uint64_t FirstBits(int n, int w) {
  const int bits = n - 64 * w;
  return bits >= 64 ? ~std::uint64_t{0} : bits <= 0 ? 0 : (std::uint64_t{1} << bits) - 1;
}

struct TBitPlane {
  // Columns 0..176. A symbol uses the first side lines, and in them the bits
  // at and beyond the side are 0; the lines past them are not part of it.
  alignas(64) std::uint64_t Lines[MaxSide][PlaneWords];

  bool Test(int r, int c) const { return (Lines[c][r >> 6] >> (r & 63)) & 1; }
  void Set(int r, int c) { Lines[c][r >> 6] |= std::uint64_t{1} << (r & 63); }
  void Clear(int r, int c) { Lines[c][r >> 6] &= ~(std::uint64_t{1} << (r & 63)); }
  void SetTo(int r, int c, bool dark) {
    Clear(r, c);
    Lines[c][r >> 6] |= std::uint64_t{dark} << (r & 63);
  }
  // Clears the lines a symbol of the given side uses.
  void ClearLines(int side) { std::memset(Lines, 0, sizeof Lines[0] * static_cast<size_t>(side)); }
  void CopyLines(const TBitPlane& from, int side) {
    std::memcpy(Lines, from.Lines, sizeof Lines[0] * static_cast<size_t>(side));
  }
};

} // namespace qr
