// Mask scoring in plain C++: two masks at a time in a 128-bit vector, which
// the compiler lowers to whatever the target has (SSE2 on any x86-64, NEON on
// ARM, pairs of words elsewhere).
#include "mask_scores.h"

namespace qr::portable {

typedef std::uint64_t TLanes __attribute__((vector_size(16)));

// The population count of each byte, by adding neighbouring bit fields; the
// bytes are added up once per line (SumParts), not once per count.
__attribute__((always_inline)) inline TLanes CountParts(TLanes x) {
  x = x - ((x >> 1) & 0x5555555555555555);
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
}

// The bytes of each lane added up; a byte may hold up to 255.
__attribute__((always_inline)) inline TLanes SumParts(TLanes x) {
  x = (x & 0x00FF00FF00FF00FF) + ((x >> 8) & 0x00FF00FF00FF00FF);
  x = x + (x >> 16);
  x = x + (x >> 32);
  return x & 0xFFFF;
}

#include "mask_score_kernel.h"

} // namespace qr::portable
