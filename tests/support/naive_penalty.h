// The penalty rules written out module by module, as an independent oracle
// for the word-wide scoring.
#pragma once

#include <cstdlib>

namespace qrtest {

// m answers Side() and IsDark(row, column).
template <typename TModules> int NaivePenalty(const TModules& e) {
  const int s = e.Side();
  // With transpose set, row r of this view is column r of the symbol, so the scans below cover
  // columns in the second pass.
  auto dark = [&](int r, int c, bool transpose) {
    return transpose ? e.IsDark(c, r) : e.IsDark(r, c);
  };
  int score = 0;
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < s; ++r) {
      int run = 1;
      // c goes one past the end so that a run touching the edge is closed and scored too; a run of
      // 7 adds 3 + 7 - 5 = 5.
      for (int c = 1; c <= s; ++c) {
        if (c < s && dark(r, c, t) == dark(r, c - 1, t)) {
          ++run;
        } else {
          if (run >= 5)
            score += 3 + run - 5;
          run = 1;
        }
      }
      const bool pattern[7] = {true, false, true, true, true, false, true};
      for (int c = 0; c + 7 <= s; ++c) {
        // The seven modules count only between light neighbours or the symbol's edge.
        bool match = (c == 0 || !dark(r, c - 1, t)) && (c + 7 == s || !dark(r, c + 7, t));
        for (int k = 0; k < 7 && match; ++k)
          match = dark(r, c + k, t) == pattern[k];
        if (match)
          score += 40;
      }
    }
  }
  int darkCount = 0;
  for (int r = 0; r < s; ++r) {
    for (int c = 0; c < s; ++c) {
      darkCount += e.IsDark(r, c);
      if (r + 1 < s && c + 1 < s && e.IsDark(r, c) == e.IsDark(r, c + 1) &&
          e.IsDark(r, c) == e.IsDark(r + 1, c) && e.IsDark(r, c) == e.IsDark(r + 1, c + 1))
        score += 3;
    }
  }
  // Both divisions truncate: 43% dark gives 7 / 5 = 1 step, so 10 points.
  score += 10 * (std::abs(100 * darkCount / (s * s) - 50) / 5);
  return score;
}

} // namespace qrtest
