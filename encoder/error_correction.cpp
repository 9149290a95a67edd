// Reed-Solomon error correction codewords per block, and their interleaving.
//
// GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1 (0x11D) and
// generator polynomials with roots alpha^0 .. alpha^(n-1).
#include <algorithm>
#include <cstring>

#include "galois_field.h"
#include "qr_encoder.h"

namespace qr {

void TQREncoder::MakeErrorCorrection() {
  const TLevelSpec& level = Level();
  int p = 0;
  int q = 0;
  for (int k = 0; k < level.KindCount; ++k) {
    const TBlockKind& kind = level.Kinds[k];
    const int d = kind.BlockDataCodewords;
    const int e = kind.BlockCodewords - d;
    const std::uint8_t* gen = RsGenerator[e].data();
    for (int b = 0; b < kind.BlockCount; ++b) {
      // Divide data(x) * x^e by the generator; the remainder is the block's ECC.
      // FEccWork holds the running remainder: e bytes are enough, since the
      // data enters one byte per step at the low end.
      std::fill(FEccWork.begin(), FEccWork.end(), 0);
      const std::uint8_t* data = FDataCodewords.data() + p;
      for (int i = 0; i < d; ++i) {
        const std::uint8_t lead = static_cast<std::uint8_t>(data[i] ^ FEccWork[0]);
        std::memmove(FEccWork.data(), FEccWork.data() + 1, static_cast<size_t>(e - 1));
        FEccWork[e - 1] = 0;
        if (lead == 0) continue;
        const int g = GF.Log[lead];
        for (int j = 0; j < e; ++j) FEccWork[j] ^= GF.Exp[(gen[j] + g) % 255];
      }
      std::memcpy(FEccCodewords.data() + q, FEccWork.data(), static_cast<size_t>(e));
      p += d;
      q += e;
    }
  }
}

void TQREncoder::InterleaveCodewords() {
  const TLevelSpec& level = Level();
  const TBlockKind& shortKind = level.Kinds[0];
  const TBlockKind& lastKind = level.Kinds[level.KindCount - 1];
  const int shortBlocks = shortKind.BlockCount;
  const int blocks = shortBlocks + (level.KindCount == 2 ? level.Kinds[1].BlockCount : 0);
  const int dShort = shortKind.BlockDataCodewords;
  const int dLast = lastKind.BlockDataCodewords;
  const int e = lastKind.BlockCodewords - dLast;

  int o = 0;
  for (int j = 0; j < dLast; ++j) {
    for (int b = 0; b < blocks; ++b) {
      // Blocks of the shorter kind have no codeword in the last column.
      if (b < shortBlocks) {
        if (j < dShort) FCodewords[o++] = FDataCodewords[b * dShort + j];
      } else {
        FCodewords[o++] = FDataCodewords[shortBlocks * dShort + (b - shortBlocks) * dLast + j];
      }
    }
  }
  for (int j = 0; j < e; ++j) {
    for (int b = 0; b < blocks; ++b) FCodewords[o++] = FEccCodewords[b * e + j];
  }
}

}  // namespace qr
