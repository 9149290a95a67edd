// Mask scoring in plain C++: the vector types are lowered to whatever the
// target has (SSE2 on any x86-64, NEON on ARM, scalar elsewhere).
#include "mask_scores.h"

namespace qr::portable {

#include "split_lanes.h"

// 128-bit parts: SSE2 on any x86-64, NEON on ARM, pairs of words elsewhere.
using TLanes = TSplitLanes<4>;

// Population count of each lane, by adding neighbouring bit fields.
__attribute__((always_inline)) inline TLanes CountLanes(TLanes x) {
  for (auto& p : x.Part) {
    p = p - ((p >> 1) & 0x5555555555555555);
    p = (p & 0x3333333333333333) + ((p >> 2) & 0x3333333333333333);
    p = (p + (p >> 4)) & 0x0F0F0F0F0F0F0F0F;
    p = p + (p >> 8);
    p = p + (p >> 16);
    p = (p + (p >> 32)) & 0xFF;
  }
  return x;
}

#include "mask_score_kernel.h"

} // namespace qr::portable
