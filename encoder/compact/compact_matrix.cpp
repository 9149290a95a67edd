/*
 * Clears the matrix, draws concentric square patterns and pours the codeword bits into the modules
 * that no pattern has claimed, so patterns must be set before PlaceBits.
 */
#include "compact_matrix.h"

#include <algorithm>

namespace qr {

void TCompactMatrix::Reset(int width, int height) {
  FWidth = width;
  FHeight = height;
  for (int r = 0; r < height; ++r)
    std::fill_n(FCells[r].begin(), width, std::uint8_t{0});
}

void TCompactMatrix::PutRings(int row, int col, int n, bool centreDark) {
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      // Ring k is the distance to the nearest edge of the square.
      const int ring = std::min(std::min(r, c), std::min(n - 1 - r, n - 1 - c));
      // For n = 7 the rings go dark, light, dark, and ring 3 is the centre, which parity alone
      // would make light.
      const bool innermost = ring == (n - 1) / 2;
      SetFunction(row + r, col + c, innermost ? centreDark : ring % 2 == 0);
    }
  }
}

void TCompactMatrix::PlaceBits(const std::uint8_t* bytes, int bitCount, int rightColumn) {
  int bit = 0;
  ForEachFree(rightColumn, [&](int row, int col) {
    // The count is tested first so that remainder modules never read past the bytes.
    const bool dark = bit < bitCount && ((bytes[bit >> 3] >> (7 - (bit & 7))) & 1);
    SetData(row, col, dark);
    ++bit;
  });
}

} // namespace qr
