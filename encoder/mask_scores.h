// Penalty scores of all eight mask patterns at once, computed on bit planes.
//
// The rules, taken over every row and every column of the S x S modules:
//  N1  a run of L >= 5 modules of one colour: 3 + (L - 5)
//  N2  each 2x2 block of one colour (overlapping blocks all count): 3
//  N3  dark, light, dark, dark, dark, light, dark with one light module (or the
//      symbol edge) on each side: 40
//  N4  10 points per full 5 % that the truncated dark percentage is away from 50
#pragma once

#include <cstdint>

#include "bit_plane.h"
#include "instruction_set.h"

namespace qr {

// Masks[t][w][p] is word w of mask pattern p down a column t (mod 12) from the left.
using TMaskLanes = std::uint64_t[12][PlaneWords][8];

// The lines of lane p are FunctionDark & ~Free | ((Data ^ mask p) & Free).
struct TMaskScoreInput {
  const TBitPlane* Data;
  const TBitPlane* Free;
  const TBitPlane* FunctionDark;
  const TMaskLanes* Masks;
  int Side;
};

struct TMaskTable {
  TMaskLanes Lanes;
};
// The eight mask conditions down columns, every condition repeating after 12 columns.
extern const TMaskTable MaskTable;
// All zero: scores the lines as they are, in every lane.
extern const TMaskTable NoMaskTable;

// scores[p] is the penalty of lane p.
void ScoreEightMasks(TInstructionSet set, const TMaskScoreInput& in, std::int32_t* scores);

// One copy per instruction set (mask_scores_*.cpp), each with its own instructions.
namespace portable {
void ScoreEightMasks(const TMaskScoreInput& in, std::int32_t* scores);
}
namespace avx2 {
void ScoreEightMasks(const TMaskScoreInput& in, std::int32_t* scores);
}
namespace avx512bw {
void ScoreEightMasks(const TMaskScoreInput& in, std::int32_t* scores);
}
namespace avx512 {
void ScoreEightMasks(const TMaskScoreInput& in, std::int32_t* scores);
}

} // namespace qr
