// One bit per module: the module matrix is held as bit planes, a row of up to
// 177 modules in four 64-bit words (bit c of the row is column c), so that the
// mask and penalty work one word, not one module, at a time.
#pragma once

#include <cstdint>
#include <cstring>

#include "version_tables.h"

namespace qr {

inline constexpr int PlaneWords = 4;

// Words a row of the given side needs: 1 for versions 1..11, 2 up to 27, 3 beyond.
constexpr int WordsFor(int side) { return (side + 63) / 64; }

// The first n bits of word w of a row.
constexpr std::uint64_t FirstBits(int n, int w) {
  const int bits = n - 64 * w;
  return bits >= 64 ? ~std::uint64_t{0} : bits <= 0 ? 0 : (std::uint64_t{1} << bits) - 1;
}

struct TBitPlane {
  // Rows 0..176; row MaxSide is a spare that takes writes meant for nowhere,
  // so that codeword placement needs no branch. Bits at and beyond the side are 0.
  alignas(64) std::uint64_t Rows[MaxSide + 1][PlaneWords];

  bool Test(int r, int c) const { return (Rows[r][c >> 6] >> (c & 63)) & 1; }
  void Set(int r, int c) { Rows[r][c >> 6] |= std::uint64_t{1} << (c & 63); }
  void Clear(int r, int c) { Rows[r][c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }
  void SetTo(int r, int c, bool dark) {
    Clear(r, c);
    Rows[r][c >> 6] |= std::uint64_t{dark} << (c & 63);
  }
  // Clears the rows a symbol of the given side uses, and the spare row.
  void ClearRows(int side) {
    std::memset(Rows, 0, sizeof Rows[0] * static_cast<size_t>(side));
    std::memset(Rows[MaxSide], 0, sizeof Rows[0]);
  }
  void CopyRows(const TBitPlane& from, int side) {
    std::memcpy(Rows, from.Rows, sizeof Rows[0] * static_cast<size_t>(side));
  }
};

}  // namespace qr
