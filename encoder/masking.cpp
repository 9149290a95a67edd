// Masking, mask choice by penalty, and the format and version information.
//
// The data bits, the dark bits and the function bits are bit planes; a mask
// is applied a word of a column at a time, and all eight masks are scored together
// on the planes (mask_scores*.cpp) without touching the matrix.
#include "mask_scores.h"
#include "matrix_positions.h"
#include "qr_encoder.h"

namespace qr {

void TQREncoder::ApplyMask(int pattern) {
  const int s = Side();
  const TMaskLanes& masks = MaskTable.Lanes;
  // The words past the side hold no module to mask.
  for (int i = 0; i < s; ++i) {
    for (int w = 0; w < WordsFor(s); ++w) {
      const std::uint64_t function = FFunctionPlane.Lines[i][w];
      const std::uint64_t free = ~function & FirstBits(s, w);
      const std::uint64_t masked = FDataPlane.Lines[i][w] ^ masks[i % 12][w][pattern];
      FDarkPlane.Lines[i][w] = (FDarkPlane.Lines[i][w] & function) | (masked & free);
    }
  }
}

std::int32_t TQREncoder::PenaltyScore() {
  // The dark plane as data, free and fixed modules at once, under no mask:
  // every lane reads the matrix as it stands.
  const TMaskScoreInput in{&FDarkPlane, &FDarkPlane, &FDarkPlane, &NoMaskTable.Lanes, Side()};
  std::int32_t scores[8];
  ScoreEightMasks(FInstructionSet, in, scores);
  return scores[0];
}

void TQREncoder::ChooseAndApplyMask() {
  if (FMasktype >= 0) {
    FMasktypeR = FMasktype; // the format information names the mask applied
    ApplyMask(FMasktype);
    return;
  }
  const TSymbolLayout& layout = Layout();
  const TMaskScoreInput in{&FDataPlane, &layout.Free, &FDarkPlane, &MaskTable.Lanes, Side()};
  ScoreEightMasks(FInstructionSet, in, FMaskScores.data());
  int best = 0;
  for (int pattern = 1; pattern < 8; ++pattern) {
    if (FMaskScores[pattern] < FMaskScores[best])
      best = pattern; // ties keep the lower pattern
  }
  FMasktypeR = best;
  ApplyMask(best);
}

// Darkens the modules of both copies of a code: bit i goes to positions[i]
// and to positions[bits + i].
void TQREncoder::PlaceCodeBits(std::int32_t code, int bits, const TModulePos* positions) {
  const int s = Side();
  for (int i = 0; i < bits; ++i) {
    if (((code >> i) & 1) == 0)
      continue;
    for (const TModulePos& p : {positions[i], positions[bits + i]})
      FDarkPlane.Set(p.Row(s), p.Column(s));
  }
}

void TQREncoder::PlaceFormatAndVersionInfo() {
  FFormatCode = FormatCodeOf(FEclevel, FMasktypeR);
  PlaceCodeBits(FFormatCode, FormatBits, FormatPositions.data());
  FDarkPlane.Set(DarkModule.Row(Side()), DarkModule.Column(Side()));
  const std::int32_t v = VersionInfoCodes[FVersion];
  if (v != -1)
    PlaceCodeBits(v, VersionBits, VersionPositions.data());
}

} // namespace qr
