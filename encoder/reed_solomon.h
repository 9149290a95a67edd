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

namespace portable {
void DivideBlocks(const std::uint8_t* data, int d, int e, int count, const RsProductRows& rows,
                  std::uint8_t* ecc);
}
namespace avx2 {
void DivideBlocks(const std::uint8_t* data, int d, int e, int count, const RsProductRows& rows,
                  std::uint8_t* ecc);
}

} // namespace qr
