// Mask scoring with AVX-512: one 512-bit register holds all eight masks, and
// VPOPCNTQ counts them. Built with -mavx512f -mavx512vpopcntdq; called only
// when the processor has both.
#include <immintrin.h>

#include "mask_scores.h"

namespace qr::avx512 {

typedef std::uint64_t TLanes __attribute__((vector_size(64)));

// Each lane's whole count is its one part, so there is nothing to add up.
__attribute__((always_inline)) inline TLanes CountParts(TLanes x) {
  return reinterpret_cast<TLanes>(_mm512_popcnt_epi64(reinterpret_cast<__m512i>(x)));
}

__attribute__((always_inline)) inline TLanes SumParts(TLanes x) {
  return x;
}

#include "mask_score_kernel.h"

} // namespace qr::avx512
