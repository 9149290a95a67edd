// The rMQR encoder: data bytes in, one rectangular module matrix out.
//
// One TRmqrEncoder holds every buffer a symbol needs, so building one
// allocates nothing. Levels are RmqrLevelM and RmqrLevelH.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "compact_division.h"
#include "compact_matrix.h"
#include "compact_stream.h"
#include "rmqr_tables.h"

namespace qr {

struct TRmqrChoice {
  int Size = 0; // 0..31, RmqrShapes' order
  int Eclevel = RmqrLevelM;
  int Mode = -1; // a mode index, or -1 for the fewest-bits division
  int Eci = -1;  // an ECI designator written first, -1 none
};

class TRmqrEncoder {
public:
  // The data for the choices that follow; false when it is longer than any size holds.
  bool Load(std::span<const std::uint8_t> data, bool kanji);
  bool Fits(const TRmqrChoice& choice);
  // Builds the symbol; false when the data does not fit.
  bool Build(const TRmqrChoice& choice);

  const TCompactMatrix& Matrix() const { return FMatrix; }

private:
  std::int32_t DataBits(const TRmqrChoice& choice);
  void PlaceFunctionPatterns(const TRmqrShape& shape);
  void PlaceCodewords(const TRmqrShape& shape, const TRmqrLevel& level);
  void ApplyMask();
  void PlaceFormat(int size, int eclevel);

  TCompactDivider FDivider;
  TCompactStream FStream;
  TCompactMatrix FMatrix;
  std::array<std::uint8_t, 256> FEcc{};
  std::array<std::uint8_t, 240> FCodewords{};
};

// Bits the ECI header of a designator takes (0 for none).
std::int32_t EciHeaderBits(int eci);

// What a reader of rMQR shares with the encoder.
//
// The function patterns of a size (0..31), and the format areas marked as
// function modules, in a matrix of the size; the data modules stay free.
void PlaceRmqrFunctionPatterns(TCompactMatrix& matrix, const TRmqrShape& shape);
// The codewords' zigzag starts in this column.
inline int RmqrFirstDataColumn(const TRmqrShape& shape) {
  return shape.Width - 2;
}
// Whether the one mask flips the data module.
inline bool RmqrMasked(int row, int col) {
  return (row / 2 + col / 3) % 2 == 0;
}
// The 18 format bits of a size and level (six data bits, level then size,
// and twelve check bits), before the side's own pattern is XORed in.
std::uint32_t RmqrFormatBits(int size, int eclevel);
inline constexpr std::uint32_t RmqrLeftFormatXor = 0x1FAB2;  // beside the finder pattern
inline constexpr std::uint32_t RmqrRightFormatXor = 0x20A7B; // beside the sub-finder
struct TModulePlace {
  int Row, Col;
};
// Where format bit i (from the least significant) lies, beside the finder
// (left) or the sub-finder.
TModulePlace RmqrFormatPlace(int i, bool left, int height, int width);

} // namespace qr
