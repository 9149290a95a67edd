// The division of a piece into segments for a Micro QR or rMQR size: the
// fewest-bits division over the modes the size has, or one segment in a
// mode given. The dynamic programme is the Model 2 one (optimal_segmentation.h),
// with the size's own indicator and count lengths.
#pragma once

#include <cstdint>
#include <span>

#include "compact_stream.h"
#include "optimal_segmentation.h"

namespace qr {

// Longest piece: 361 digits fill the largest rMQR symbol.
inline constexpr int CompactMaxPieceBytes = 361;

class TCompactDivider {
public:
  // Takes the piece's characters (a Kanji pair is one, when kanji is true).
  // False for a piece longer than any size holds.
  bool Load(std::span<const std::uint8_t> bytes, bool kanji);

  // The bits of the piece's segments in modes, mode -1 for the fewest-bits
  // division, else that mode alone; -1 when the size cannot write the piece
  // that way. The division is kept for Write.
  std::int32_t Divide(const TCompactModes& modes, int mode);

  void Write(TCompactStream& stream, const TCompactModes& modes) const;

private:
  std::span<const std::uint8_t> FBytes;
  bool FKanji = false;
  std::int32_t FChars = 0;
  int FForcedMode = -1; // the mode of the last Divide when it was one segment
  TOptimalSegmenter FSegmenter;
};

} // namespace qr
