// The module matrix: function patterns and codeword placement, from the
// layout of the current version (symbol_layout.cpp), built once per version.
#include "module_matrix.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qr {

const TSymbolLayout& LayoutFor(std::int32_t version, TSymbolLayout& layout) {
  if (layout.Version != version)
    BuildSymbolLayout(VersionSpecs()[version], layout);
  return layout;
}

void PlaceFunctionPatterns(const TSymbolLayout& layout, TModuleMatrix& matrix) {
  const int s = layout.Side;
  matrix.Function.CopyLines(layout.Function, s);
  matrix.Dark.CopyLines(layout.FunctionDark, s);
  matrix.Data.ClearLines(s);
}

namespace {

// Bit k of a stream word array is bit k & 63 of word k >> 6.
// The n <= 56 bits from bit k on.
inline std::uint64_t TakeBits(const std::uint64_t* words, int k, int n) {
  const std::uint64_t* w = words + (k >> 6);
  const int offset = k & 63;
  const std::uint64_t bits = (w[0] >> offset) | ((w[1] << 1) << (63 - offset));
  return bits & ((std::uint64_t{1} << n) - 1);
}

// ORs a run's bits (at most MaxRunBits) into a zeroed word array at bit k
// on: into both words they can touch, whether or not the second is reached,
// so that no branch depends on where a run lies or how long it is.
inline void DepositBits(std::uint64_t* words, int k, std::uint64_t bits) {
  const int offset = k & 63;
  words[k >> 6] |= bits << offset;
  words[(k >> 6) + 1] |= (bits >> 1) >> (63 - offset);
}

// Eight bytes as one word, byte k in bits 8k..8k+7. The stream and the
// codewords are separate arrays, so each word is loaded whole, never
// byte by byte for fear that the last store changed them.
inline std::uint64_t LoadLittleEndian(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  } else {
    std::uint64_t w = 0;
    for (int b = 0; b < 8; ++b)
      w |= std::uint64_t{p[b]} << (8 * b);
    return w;
  }
}

// The bits of each byte in reverse order.
inline std::uint64_t ReverseByteBits(std::uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555) | ((x & 0x5555555555555555) << 1);
  x = ((x >> 2) & 0x3333333333333333) | ((x & 0x3333333333333333) << 2);
  return ((x >> 4) & 0x0F0F0F0F0F0F0F0F) | ((x & 0x0F0F0F0F0F0F0F0F) << 4);
}

inline std::uint64_t Reverse64(std::uint64_t x) {
  return ReverseByteBits(__builtin_bswap64(x));
}

// The even bits of x, packed into the low 32 bits.
inline std::uint64_t EvenBits(std::uint64_t x) {
  x &= 0x5555555555555555;
  x = (x | (x >> 1)) & 0x3333333333333333;
  x = (x | (x >> 2)) & 0x0F0F0F0F0F0F0F0F;
  x = (x | (x >> 4)) & 0x00FF00FF00FF00FF;
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFF;
  return (x | (x >> 16)) & 0x00000000FFFFFFFF;
}

// Bits 0 .. n-1 of the W words in reverse order (n <= 64 x W).
template <int W> inline void ReverseLine(std::uint64_t* x, int n) {
  std::uint64_t y[W + 1];
  for (int i = 0; i < W; ++i)
    y[i] = Reverse64(x[W - 1 - i]);
  y[W] = 0;
  const int shift = 64 * W - n; // below 64 for every version
  for (int i = 0; i < W; ++i)
    x[i] = (y[i] >> shift) | ((y[i + 1] << 1) << (63 - shift));
}

// Splits each pair of the walk into its two columns of W words: even walk
// positions are the right column. Pairs walked upwards start at the bottom row.
template <int W>
void SplitPairs(const TSymbolLayout& layout, const std::uint64_t* walk, TBitPlane& data) {
  const int s = layout.Side;
  for (int j = 0; j < layout.PairCount; ++j) {
    const std::uint64_t* pair = walk + PairWords * j;
    std::uint64_t right[W], left[W];
    for (int w = 0; w < W; ++w) {
      right[w] = EvenBits(pair[2 * w]) | EvenBits(pair[2 * w + 1]) << 32;
      left[w] = EvenBits(pair[2 * w] >> 1) | EvenBits(pair[2 * w + 1] >> 1) << 32;
    }
    if (j % 2 == 0) {
      ReverseLine<W>(right, s);
      ReverseLine<W>(left, s);
    }
    const int c = layout.PairLeftColumn[j];
    std::copy(right, right + W, data.Lines[c + 1]);
    std::copy(left, left + W, data.Lines[c]);
  }
}

} // namespace

void PlaceCodewords(const TSymbolLayout& layout, std::span<const std::uint8_t> codewords,
                    TPlacementWork& work, TBitPlane& data) {
  const int s = layout.Side;
  const int total = VersionSpecs()[layout.Version].TotalCodewords;

  // The codeword bits as a stream, bit 7 of codeword 0 first.
  std::uint64_t* stream = work.StreamWords.data();
  const std::uint8_t* bytes = codewords.data();
  const int streamWords = (total + 7) / 8;
  for (int i = 0; i < streamWords; ++i)
    stream[i] = ReverseByteBits(LoadLittleEndian(bytes + 8 * i));
  stream[streamWords] = 0;

  // Each run of bits to its walk positions; what no run reaches stays light.
  std::uint64_t* walk = work.WalkWords.data();
  std::fill_n(walk, layout.PairCount * PairWords + 1, 0);
  for (int r = 0; r < layout.RunCount; ++r) {
    const TPlacementRun& run = layout.Runs[r];
    DepositBits(walk, run.Target, TakeBits(stream, run.Source, run.Length));
  }

  switch (WordsFor(s)) {
  case 1:
    return SplitPairs<1>(layout, walk, data);
  case 2:
    return SplitPairs<2>(layout, walk, data);
  default:
    return SplitPairs<3>(layout, walk, data);
  }
}

} // namespace qr
