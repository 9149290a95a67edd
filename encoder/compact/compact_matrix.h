// The module matrix of a Micro QR or rMQR symbol: at most 17 rows of 139
// modules, fixed in size so that building a symbol allocates nothing.
#pragma once

#include <array>
#include <cstdint>

namespace qr {

inline constexpr int CompactMaxWidth = 139;
inline constexpr int CompactMaxHeight = 17;

class TCompactMatrix {
public:
  // Starts a matrix of the given size with every module light and free.
  void Reset(int width, int height);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Dark(int row, int col) const { return FCells[row][col] & DarkBit; }
  bool IsFunction(int row, int col) const { return FCells[row][col] & FunctionBit; }

  // A module of a function pattern or of the format information.
  void SetFunction(int row, int col, bool dark) {
    FCells[row][col] = static_cast<std::uint8_t>(FunctionBit | (dark ? DarkBit : 0));
  }
  void SetData(int row, int col, bool dark) { FCells[row][col] = dark ? DarkBit : std::uint8_t{0}; }
  void Flip(int row, int col) { FCells[row][col] ^= DarkBit; }

  // A square of side n at (row, col): dark border, then light, then dark, ...
  // (a finder pattern is 7, the rMQR sub-finder 5, its alignment pattern 3).
  void PutRings(int row, int col, int n, bool centreDark);

  // The codeword bits, most significant first, into the free modules in the
  // two-column zigzag: from the bottom right, up and down column pairs whose
  // right column starts at rightColumn. Free modules past the last bit stay
  // light (remainder bits).
  void PlaceBits(const std::uint8_t* bytes, int bitCount, int rightColumn);

  // Calls at(row, col) for each free module in the order PlaceBits fills
  // them: a reader takes the codeword bits back out in this order.
  template <typename At> void ForEachFree(int rightColumn, At at) const {
    bool upward = true;
    for (int right = rightColumn; right >= 1; right -= 2) {
      for (int i = 0; i < FHeight; ++i) {
        const int row = upward ? FHeight - 1 - i : i;
        for (int col = right; col >= right - 1; --col) {
          if (!IsFunction(row, col))
            at(row, col);
        }
      }
      upward = !upward;
    }
  }

private:
  static constexpr std::uint8_t DarkBit = 1, FunctionBit = 2;
  int FWidth = 0, FHeight = 0;
  std::array<std::array<std::uint8_t, CompactMaxWidth>, CompactMaxHeight> FCells;
};

} // namespace qr
