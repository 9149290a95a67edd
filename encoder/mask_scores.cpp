// The mask tables and the choice among the instruction-set copies of the scoring.
#include "mask_scores.h"

namespace qr {
namespace {

// The eight data mask conditions: the module at row i, column j is inverted when true.
constexpr bool MaskCondition(int pattern, int i, int j) {
  switch (pattern) {
  case 0:
    return (i + j) % 2 == 0;
  case 1:
    return i % 2 == 0;
  case 2:
    return j % 3 == 0;
  case 3:
    return (i + j) % 3 == 0;
  case 4:
    return (i / 2 + j / 3) % 2 == 0;
  case 5:
    return (i * j) % 2 + (i * j) % 3 == 0;
  case 6:
    return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
  default:
    return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

constexpr TMaskTable MakeMaskLanes() {
  TMaskTable t{};
  for (int column = 0; column < 12; ++column) {
    for (int p = 0; p < 8; ++p) {
      for (int i = 0; i < MaxSide; ++i) {
        if (MaskCondition(p, i, column))
          t.Lanes[column][i / 64][p] |= std::uint64_t{1} << (i % 64);
      }
    }
  }
  return t;
}

} // namespace

alignas(64) constexpr TMaskTable MaskTable = MakeMaskLanes();
alignas(64) constexpr TMaskTable NoMaskTable{};

void ScoreEightMasks(TInstructionSet set, const TMaskScoreInput& in, std::int32_t* scores) {
  switch (set) {
#if defined(QR_X86_KERNELS)
  case TInstructionSet::Avx512:
    return avx512::ScoreEightMasks(in, scores);
  case TInstructionSet::Avx512Bw:
    return avx512bw::ScoreEightMasks(in, scores);
  case TInstructionSet::Avx2:
    return avx2::ScoreEightMasks(in, scores);
#endif
  default:
    return portable::ScoreEightMasks(in, scores);
  }
}

} // namespace qr
