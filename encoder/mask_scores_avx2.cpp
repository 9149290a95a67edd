// Mask scoring with AVX2: four masks at a time in a 256-bit register.
// Built with -mavx2; called only when the processor has AVX2.
#include <immintrin.h>

#include "mask_scores.h"

namespace qr::avx2 {

typedef std::uint64_t TLanes __attribute__((vector_size(32)));

// The population count of each byte: a nibble table looked up with a byte
// shuffle. The bytes are added up once per line (SumParts), not once per count.
__attribute__((always_inline)) inline TLanes CountParts(TLanes x) {
  const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2,
                                         1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i low = _mm256_set1_epi8(0x0F);
  const __m256i v = reinterpret_cast<__m256i>(x);
  return reinterpret_cast<TLanes>(
      _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(v, low)),
                      _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(v, 4), low))));
}

// The bytes of each lane added up.
__attribute__((always_inline)) inline TLanes SumParts(TLanes x) {
  return reinterpret_cast<TLanes>(
      _mm256_sad_epu8(reinterpret_cast<__m256i>(x), _mm256_setzero_si256()));
}

#include "mask_score_kernel.h"

} // namespace qr::avx2
