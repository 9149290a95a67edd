// Mask scoring with AVX2: each vector of eight lanes is two 256-bit registers.
// Built with -mavx2; called only when the processor has AVX2.
#include <immintrin.h>

#include "mask_scores.h"

namespace qr::avx2 {

#include "split_lanes.h"

using TLanes = TSplitLanes<2>;

// Population count of each 64-bit lane: a nibble table looked up with a
// byte shuffle, then the bytes of each lane summed.
__attribute__((always_inline)) inline __m256i CountQuarter(__m256i v) {
  const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2,
                                         1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i low = _mm256_set1_epi8(0x0F);
  const __m256i counts =
      _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(v, low)),
                      _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(v, 4), low)));
  return _mm256_sad_epu8(counts, _mm256_setzero_si256());
}

__attribute__((always_inline)) inline TLanes CountLanes(TLanes x) {
  for (auto& p : x.Part)
    p = reinterpret_cast<TLanes::TPart>(CountQuarter(reinterpret_cast<__m256i>(p)));
  return x;
}

#include "mask_score_kernel.h"

} // namespace qr::avx2
