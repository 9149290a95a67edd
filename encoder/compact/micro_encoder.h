// The Micro QR encoder: data bytes in, one M1..M4 module matrix out.
//
// One TMicroEncoder holds every buffer a symbol needs, so building one
// allocates nothing. Levels are 0 L, 1 M, 2 Q; M1 has error detection only
// and is asked for as level 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "compact_division.h"
#include "compact_matrix.h"
#include "compact_stream.h"
#include "micro_tables.h"

namespace qr {

struct TMicroChoice {
  int Version = 1; // 1..4 for M1..M4
  int Eclevel = 0;
  int Mode = -1; // a mode index, or -1 for the fewest-bits division
  int Mask = -1; // 0..3, or -1 for the best by the Micro QR evaluation
};

class TMicroEncoder {
public:
  // The data for the choices that follow; false when it is longer than any size holds.
  bool Load(std::span<const std::uint8_t> data, bool kanji);
  // Whether the data fits the size and level in the mode chosen.
  bool Fits(const TMicroChoice& choice);
  // Builds the symbol; false when the data does not fit.
  bool Build(const TMicroChoice& choice);

  const TCompactMatrix& Matrix() const { return FMatrix; }
  int Mask() const { return FMask; }
  // The score of each mask in the last automatic choice (the highest wins).
  const std::array<std::int32_t, 4>& MaskScores() const { return FScores; }

private:
  void PlaceFunctionPatterns(int side);
  void PlaceCodewords(const TMicroLevel& level);
  std::int32_t Score(int mask) const;
  void ApplyMask(int mask);
  void PlaceFormat(int symbolNumber, int mask);

  TCompactDivider FDivider;
  TCompactStream FStream;
  TCompactMatrix FMatrix;
  std::array<std::uint8_t, 32> FCodewords{};
  std::array<std::int32_t, 4> FScores{};
  int FMask = 0;
};

// Whether mask pattern m (0..3) flips the data module at (row, col).
bool MicroMaskBit(int m, int row, int col);

} // namespace qr
