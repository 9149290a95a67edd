// Reed-Solomon division with AVX2: a block's running remainder (at most 30
// bytes) is one 256-bit register, a step shifts it down one byte and adds one
// table row; eight blocks go side by side so that their chains of look-ups
// overlap. Built with -mavx2; called only when the processor has AVX2.
#include <immintrin.h>

#include <cstring>

#include "reed_solomon.h"

namespace qr::avx2 {
namespace {

template <int G>
__attribute__((always_inline)) inline void Divide(const std::uint8_t* data, int d, int e,
                                                  const RsProductRows& rows, std::uint8_t* ecc) {
  // Rows through a plain pointer: no library template is compiled here with
  // AVX2 (the linker could hand such a copy to code for any processor).
  const auto* table = reinterpret_cast<const std::uint8_t*>(&rows);
  __m256i r[G];
  for (int g = 0; g < G; ++g)
    r[g] = _mm256_setzero_si256();
  for (int i = 0; i < d; ++i) {
    for (int g = 0; g < G; ++g) {
      const int lead = (_mm_cvtsi128_si32(_mm256_castsi256_si128(r[g])) ^ data[g * d + i]) & 0xFF;
      const __m256i high = _mm256_permute2x128_si256(r[g], r[g], 0x81);
      const __m256i shifted = _mm256_alignr_epi8(high, r[g], 1);
      const __m256i row = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 32 * lead));
      r[g] = _mm256_xor_si256(shifted, row);
    }
  }
  for (int g = 0; g < G; ++g) {
    alignas(32) std::uint8_t bytes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), r[g]);
    std::memcpy(ecc + g * e, bytes, static_cast<size_t>(e));
  }
}

} // namespace

void DivideBlocks(const std::uint8_t* data, int d, int e, int count, const RsProductRows& rows,
                  std::uint8_t* ecc) {
  DivideInGroups<8>(
      count, [&]<int G>(int first) { Divide<G>(data + first * d, d, e, rows, ecc + first * e); });
}

} // namespace qr::avx2
