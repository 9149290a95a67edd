// Masking, mask choice by penalty, and the format and version information.
//
// The data bits, the dark bits and the function bits are bit planes; a mask
// is applied a word of a column at a time, and all eight masks are scored together
// on the planes (mask_scores*.cpp) without touching the matrix.
#include "masking.h"

#include "mask_scores.h"
#include "matrix_positions.h"

namespace qr {
namespace {

// Darkens the modules of both copies of a code: bit i goes to positions[i]
// and to positions[bits + i].
void PlaceCodeBits(std::int32_t code, int bits, const TModulePos* positions, int side,
                   TBitPlane& dark) {
  for (int i = 0; i < bits; ++i) {
    if (((code >> i) & 1) == 0)
      continue;
    for (const TModulePos& p : {positions[i], positions[bits + i]})
      dark.Set(p.Row(side), p.Column(side));
  }
}

} // namespace

void ApplyMask(int pattern, int side, TModuleMatrix& matrix) {
  const TMaskLanes& masks = MaskTable.Lanes;
  // The words past the side hold no module to mask.
  for (int i = 0; i < side; ++i) {
    for (int w = 0; w < WordsFor(side); ++w) {
      const std::uint64_t function = matrix.Function.Lines[i][w];
      const std::uint64_t free = ~function & FirstBits(side, w);
      const std::uint64_t masked = matrix.Data.Lines[i][w] ^ masks[i % 12][w][pattern];
      matrix.Dark.Lines[i][w] = (matrix.Dark.Lines[i][w] & function) | (masked & free);
    }
  }
}

std::int32_t PenaltyScore(const TBitPlane& dark, int side, TInstructionSet set) {
  // The dark plane as data, free and fixed modules at once, under no mask:
  // every lane reads the matrix as it stands.
  const TMaskScoreInput in{&dark, &dark, &dark, &NoMaskTable.Lanes, side};
  std::int32_t scores[8];
  ScoreEightMasks(set, in, scores);
  return scores[0];
}

int ChooseMask(const TSymbolLayout& layout, const TModuleMatrix& matrix, TInstructionSet set,
               std::array<std::int32_t, 8>& scores) {
  const TMaskScoreInput in{&matrix.Data, &layout.Free, &matrix.Dark, &MaskTable.Lanes, layout.Side};
  ScoreEightMasks(set, in, scores.data());
  int best = 0;
  for (int pattern = 1; pattern < 8; ++pattern) {
    if (scores[pattern] < scores[best])
      best = pattern; // ties keep the lower pattern
  }
  return best;
}

std::int32_t PlaceFormatAndVersionInfo(std::int32_t version, std::int32_t eclevel, int mask,
                                       TBitPlane& dark) {
  const int side = VersionSpecs()[version].Side;
  const std::int32_t format = FormatCodeOf(eclevel, mask);
  PlaceCodeBits(format, FormatBits, FormatPositions.data(), side, dark);
  dark.Set(DarkModule.Row(side), DarkModule.Column(side));
  const std::int32_t v = VersionInfoCodes[version];
  if (v != -1)
    PlaceCodeBits(v, VersionBits, VersionPositions.data(), side, dark);
  return format;
}

} // namespace qr
