// The mask penalty, computed word-wide on packed rows and columns.
//
// The rules:
//  N1  a run of L >= 5 modules of one colour in a row or column: 3 + (L - 5)
//  N2  each 2x2 block of one colour (overlapping blocks all count): 3
//  N3  dark, light, dark, dark, dark, light, dark with one light module (or the
//      symbol edge) on each side, in a row or column: 40
//  N4  10 points per full 5 % that the truncated dark percentage is away from 50
//
// The work is templated on the number of 64-bit words a line needs (1 for
// versions 1..11, 2 up to version 27, 3 beyond), so small symbols pay for
// the words they use only.
#include <cstdlib>

#include "bit_lines.h"

namespace qr {
namespace {

template <int W>
struct TLine {
  std::uint64_t w[W];

  static TLine Of(const TBitLine& l) {
    TLine r;
    for (int i = 0; i < W; ++i) r.w[i] = l.w[static_cast<size_t>(i)];
    return r;
  }
  static TLine FirstBits(int n) { return Of(TBitLine::FirstBits(n)); }
  friend TLine operator&(TLine a, const TLine& b) {
    for (int i = 0; i < W; ++i) a.w[i] &= b.w[i];
    return a;
  }
  friend TLine operator^(TLine a, const TLine& b) {
    for (int i = 0; i < W; ++i) a.w[i] ^= b.w[i];
    return a;
  }
  friend TLine operator~(TLine a) {
    for (int i = 0; i < W; ++i) a.w[i] = ~a.w[i];
    return a;
  }
  // Bit i of the result is bit i + k (0 < k < 64).
  TLine Down(int k) const {
    TLine r;
    for (int i = 0; i < W; ++i) r.w[i] = (w[i] >> k) | (i + 1 < W ? w[i + 1] << (64 - k) : 0);
    return r;
  }
  // Bit i of the result is bit i - 1.
  TLine Up1() const {
    TLine r;
    for (int i = 0; i < W; ++i) r.w[i] = (w[i] << 1) | (i > 0 ? w[i - 1] >> 63 : 0);
    return r;
  }
  int Count() const {
    int n = 0;
    for (int i = 0; i < W; ++i) n += __builtin_popcountll(w[i]);
    return n;
  }
};

// N1 of one line. e marks modules equal to their right neighbour; a run of
// L >= 5 leaves L - 4 consecutive bits in a4, and scores (L - 4) + 2.
template <int W>
int RunPenalty(const TLine<W>& x, const TLine<W>& pairs) {
  const TLine<W> e = ~(x ^ x.Down(1)) & pairs;
  const TLine<W> a4 = e & e.Down(1) & e.Down(2) & e.Down(3);
  const TLine<W> starts = a4 & ~a4.Up1();
  return a4.Count() + 2 * starts.Count();
}

// N3 of one line: 0 1011101 0 around every start position; beyond the edges
// the line reads light.
template <int W>
int FinderPenalty(const TLine<W>& x, const TLine<W>& starts) {
  const TLine<W> m = ~x.Up1() & x & ~x.Down(1) & x.Down(2) & x.Down(3) & x.Down(4) & ~x.Down(5) & x.Down(6) &
                     ~x.Down(7) & starts;
  return 40 * m.Count();
}

// N2 between row a and the row below it.
template <int W>
int BlockPenalty(const TLine<W>& a, const TLine<W>& b, const TLine<W>& pairs) {
  const TLine<W> v = ~(a ^ b);
  const TLine<W> h = ~(a ^ a.Down(1));
  return 3 * (v & v.Down(1) & h & pairs).Count();
}

// Inlined into each clone of PenaltyOf, so each clone counts with its own instructions.
template <int W>
[[gnu::always_inline]] inline std::int32_t Penalty(const TDarkLines& dark) {
  const int s = dark.Side;
  const auto pairs = TLine<W>::FirstBits(s - 1);   // positions with a right neighbour
  const auto starts = TLine<W>::FirstBits(s - 6);  // start positions of a 7-module pattern
  std::int32_t score = 0;
  int darkCount = 0;
  auto below = TLine<W>::Of(dark.Rows[0]);
  for (int i = 0; i < s; ++i) {
    const TLine<W> row = below;
    const auto col = TLine<W>::Of(dark.Cols[static_cast<size_t>(i)]);
    score += RunPenalty(row, pairs) + RunPenalty(col, pairs);
    score += FinderPenalty(row, starts) + FinderPenalty(col, starts);
    if (i + 1 < s) {
      below = TLine<W>::Of(dark.Rows[static_cast<size_t>(i + 1)]);
      score += BlockPenalty(row, below, pairs);
    }
    darkCount += row.Count();
  }
  const int percent = 100 * darkCount / (s * s);
  return score + 10 * (std::abs(percent - 50) / 5);
}

}  // namespace

// Population counts dominate; where the processor has an instruction for
// them, a clone built for it is chosen at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
std::int32_t PenaltyOf(const TDarkLines& dark) {
  if (dark.Side <= 64) return Penalty<1>(dark);
  if (dark.Side <= 128) return Penalty<2>(dark);
  return Penalty<3>(dark);
}

}  // namespace qr
