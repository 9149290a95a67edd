// Mask scoring with AVX-512F and BW but no VPOPCNTQ (most AVX-512 processors
// before Ice Lake): one 512-bit register holds all eight masks, and the bits
// are counted with a nibble table, 64 bytes at a time. Built with -mavx512f
// -mavx512bw; called only when the processor has both.
#include <immintrin.h>

#include "mask_scores.h"

namespace qr::avx512bw {

typedef std::uint64_t TLanes __attribute__((vector_size(64)));

// The population count of each byte: a nibble table looked up with a byte
// shuffle. The bytes are added up once per line (SumParts), not once per count.
__attribute__((always_inline)) inline TLanes CountParts(TLanes x) {
  // The counts of nibbles 0 .. 15, one byte each, in every 128 bits.
  constexpr std::uint64_t first = 0x0302020102010100, second = 0x0403030203020201;
  const TLanes table = {first, second, first, second, first, second, first, second};
  const TLanes low = x & 0x0F0F0F0F0F0F0F0F;
  const TLanes high = (x >> 4) & 0x0F0F0F0F0F0F0F0F;
  const auto t = reinterpret_cast<__m512i>(table);
  return reinterpret_cast<TLanes>(
      _mm512_add_epi8(_mm512_shuffle_epi8(t, reinterpret_cast<__m512i>(low)),
                      _mm512_shuffle_epi8(t, reinterpret_cast<__m512i>(high))));
}

// The bytes of each lane added up.
__attribute__((always_inline)) inline TLanes SumParts(TLanes x) {
  return reinterpret_cast<TLanes>(
      _mm512_sad_epu8(reinterpret_cast<__m512i>(x), reinterpret_cast<__m512i>(TLanes{})));
}

#include "mask_score_kernel.h"

} // namespace qr::avx512bw
