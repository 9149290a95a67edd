// Mask scoring in plain C++: the vector type is lowered to whatever the
// target has (SSE2 on any x86-64, NEON on ARM, scalar elsewhere).
#include "mask_scores.h"

namespace qr::portable {

typedef std::uint64_t TLanes __attribute__((vector_size(64)));

// Population count of each lane, by adding neighbouring bit fields.
__attribute__((always_inline)) inline TLanes CountLanes(TLanes x) {
  x = x - ((x >> 1) & 0x5555555555555555);
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  x = x + (x >> 8);
  x = x + (x >> 16);
  x = x + (x >> 32);
  return x & 0xFF;
}

#include "mask_score_kernel.h"

} // namespace qr::portable
