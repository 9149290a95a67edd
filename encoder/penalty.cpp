// The mask penalty, computed word-wide on packed rows and columns.
//
// The rules:
//  N1  a run of L >= 5 modules of one colour in a row or column: 3 + (L - 5)
//  N2  each 2x2 block of one colour (overlapping blocks all count): 3
//  N3  dark, light, dark, dark, dark, light, dark with one light module (or the
//      symbol edge) on each side, in a row or column: 40
//  N4  10 points per full 5 % that the truncated dark percentage is away from 50
#include <cstdlib>

#include "bit_lines.h"

namespace qr {
namespace {

// N1 of one line. e marks modules equal to their right neighbour; a run of
// L >= 5 leaves L - 4 consecutive bits in a4, and scores (L - 4) + 2.
int RunPenalty(const TBitLine& x, const TBitLine& pairs) {
  const TBitLine e = ~(x ^ x.Down(1)) & pairs;
  const TBitLine a4 = e & e.Down(1) & e.Down(2) & e.Down(3);
  const TBitLine starts = a4 & ~a4.Up1();
  return a4.Count() + 2 * starts.Count();
}

// N3 of one line: 0 1011101 0 around every start position; beyond the edges
// the line reads light.
int FinderPenalty(const TBitLine& x, const TBitLine& starts) {
  const TBitLine m = ~x.Up1() & x & ~x.Down(1) & x.Down(2) & x.Down(3) & x.Down(4) & ~x.Down(5) &
                     x.Down(6) & ~x.Down(7) & starts;
  return 40 * m.Count();
}

// N2 between row a and the row below it.
int BlockPenalty(const TBitLine& a, const TBitLine& b, const TBitLine& pairs) {
  const TBitLine v = ~(a ^ b);
  const TBitLine h = ~(a ^ a.Down(1));
  return 3 * (v & v.Down(1) & h & pairs).Count();
}

}  // namespace

std::int32_t PenaltyOf(const TDarkLines& dark) {
  const int s = dark.Side;
  const TBitLine pairs = TBitLine::FirstBits(s - 1);   // positions with a right neighbour
  const TBitLine starts = TBitLine::FirstBits(s - 6);  // start positions of a 7-module pattern
  std::int32_t score = 0;
  int darkCount = 0;
  for (int i = 0; i < s; ++i) {
    const TBitLine& row = dark.Rows[i];
    const TBitLine& col = dark.Cols[i];
    score += RunPenalty(row, pairs) + RunPenalty(col, pairs);
    score += FinderPenalty(row, starts) + FinderPenalty(col, starts);
    if (i + 1 < s) score += BlockPenalty(row, dark.Rows[i + 1], pairs);
    darkCount += row.Count();
  }
  const int percent = 100 * darkCount / (s * s);
  score += 10 * (std::abs(percent - 50) / 5);
  return score;
}

}  // namespace qr
