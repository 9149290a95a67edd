// Reed-Solomon error correction codewords per block, and their interleaving.
//
// GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1 (0x11D) and
// generator polynomials with roots alpha^0 .. alpha^(n-1).
#include "error_correction.h"

#include <algorithm>
#include <cstring>

#include "galois_field.h"
#include "reed_solomon.h"

namespace qr {
namespace portable {
namespace {

// Divides data(x) * x^e by the generator for G blocks of d data codewords
// side by side, so that the G chains of table look-ups overlap. The running
// remainder of each block is four words, its leading coefficient in the low
// byte of the first; a step shifts it down one byte and adds one table row.
template <int G>
void Divide(const std::uint8_t* data, int d, int e, const RsProductRows& rows, std::uint8_t* ecc) {
  std::uint64_t r[G][4] = {};
  for (int i = 0; i < d; ++i) {
    for (int g = 0; g < G; ++g) {
      const std::uint64_t* row = rows[(r[g][0] ^ data[g * d + i]) & 0xFF].data();
      r[g][0] = ((r[g][0] >> 8) | (r[g][1] << 56)) ^ row[0];
      r[g][1] = ((r[g][1] >> 8) | (r[g][2] << 56)) ^ row[1];
      r[g][2] = ((r[g][2] >> 8) | (r[g][3] << 56)) ^ row[2];
      r[g][3] = (r[g][3] >> 8) ^ row[3];
    }
  }
  for (int g = 0; g < G; ++g) {
    for (int j = 0; j < e; ++j)
      ecc[g * e + j] = static_cast<std::uint8_t>(r[g][j / 8] >> (8 * (j % 8)));
  }
}

} // namespace

void DivideBlocks(const std::uint8_t* data, int d, int e, int count, const RsProductRows& rows,
                  std::uint8_t* ecc) {
  DivideInGroups<4>(
      count, [&]<int G>(int first) { Divide<G>(data + first * d, d, e, rows, ecc + first * e); });
}

} // namespace portable

void DivideBlocks([[maybe_unused]] TInstructionSet set, const std::uint8_t* data, int d, int e,
                  int count, std::uint8_t* ecc) {
  const RsProductRows& rows = RsProducts.Rows[static_cast<size_t>(RsSlots[e])];
#if defined(QR_X86_KERNELS)
  if (set != TInstructionSet::Portable)
    return avx2::DivideBlocks(data, d, e, count, rows, ecc);
#endif
  portable::DivideBlocks(data, d, e, count, rows, ecc);
}

void AddErrorCorrection(const TLevelSpec& level, std::span<const std::uint8_t> data,
                        TInstructionSet set, std::span<std::uint8_t> ecc) {
  const std::uint8_t* in = data.data();
  std::uint8_t* out = ecc.data();
  for (int k = 0; k < level.KindCount; ++k) {
    const TBlockKind& kind = level.Kinds[k];
    const int d = kind.BlockDataCodewords;
    const int e = kind.BlockCodewords - d;
    DivideBlocks(set, in, d, e, kind.BlockCount, out);
    in += kind.BlockCount * d;
    out += kind.BlockCount * e;
  }
}

void InterleaveBlocks(const TLevelSpec& level, std::span<const std::uint8_t> data,
                      std::span<const std::uint8_t> ecc, std::span<std::uint8_t> codewords) {
  const TBlockKind& shortKind = level.Kinds[0];
  const TBlockKind& lastKind = level.Kinds[level.KindCount - 1];
  const int shortBlocks = shortKind.BlockCount;
  const int blocks = shortBlocks + (level.KindCount == 2 ? level.Kinds[1].BlockCount : 0);
  const int dShort = shortKind.BlockDataCodewords;
  const int dLast = lastKind.BlockDataCodewords;
  const int e = lastKind.BlockCodewords - dLast;

  // Column j of the data: one codeword of every block; blocks of the shorter
  // kind have none in the last column.
  std::uint8_t* out = codewords.data();
  int o = 0;
  const std::uint8_t* longData = data.data() + shortBlocks * dShort;
  for (int j = 0; j < dShort; ++j) {
    for (int b = 0; b < shortBlocks; ++b)
      out[o++] = data[std::size_t(b * dShort + j)];
    for (int b = shortBlocks; b < blocks; ++b)
      out[o++] = longData[(b - shortBlocks) * dLast + j];
  }
  for (int j = dShort; j < dLast; ++j) {
    for (int b = shortBlocks; b < blocks; ++b)
      out[o++] = longData[(b - shortBlocks) * dLast + j];
  }
  for (int j = 0; j < e; ++j) {
    for (int b = 0; b < blocks; ++b)
      out[o++] = ecc[std::size_t(b * e + j)];
  }
  // Placement reads whole eight-byte words; the bytes past the last codeword are zero.
  std::fill_n(out + o, 8, 0);
}

} // namespace qr
