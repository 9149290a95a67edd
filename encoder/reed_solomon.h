// Division of Reed-Solomon blocks by their generator, one copy per
// instruction set: count blocks of d data codewords each, one after another
// in data, give count x e error correction codewords in ecc, block by block.
#pragma once

#include <cstdint>

#include "galois_field.h"
#include "instruction_set.h"

namespace qr {

void DivideBlocks(TInstructionSet set, const std::uint8_t* data, int d, int e, int count,
                  std::uint8_t* ecc);

// Hands the blocks to divide.template operator()<G>(first) in groups of G
// side by side: Width at a time, then the last ones as one smaller group,
// so that no block is divided alone while others wait.
template <int G, typename DivideGroup>
void DivideLastGroup(int rest, int first, DivideGroup& divide) {
  if constexpr (G > 0) {
    if (rest == G)
      return divide.template operator()<G>(first);
    DivideLastGroup<G - 1>(rest, first, divide);
  }
}

template <int Width, typename DivideGroup> void DivideInGroups(int count, DivideGroup divide) {
  int first = 0;
  for (; count - first >= Width; first += Width)
    divide.template operator()<Width>(first);
  DivideLastGroup<Width - 1>(count - first, first, divide);
}

namespace portable {
void DivideBlocks(const std::uint8_t* data, int d, int e, int count, const RsProductRows& rows,
                  std::uint8_t* ecc);
}
namespace avx2 {
void DivideBlocks(const std::uint8_t* data, int d, int e, int count, const RsProductRows& rows,
                  std::uint8_t* ecc);
}

} // namespace qr
