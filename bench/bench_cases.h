// The symbols every library builds in the comparison: fixed version and level,
// and data of one mode, so each library writes one segment of that mode.
//
// Each case holds InputsPerCase different texts of the same mode and length,
// and the timed loops take them in turn: a stream of different texts, as a
// user makes them, keeps the processor from learning one symbol's branches.
#pragma once

#include <string>
#include <vector>

namespace qrbench {

enum class TDataMode { Numeric, Alphanumeric, Byte, Kanji };

inline constexpr int InputsPerCase = 16;

struct TBenchCase {
  std::string Name;
  int Version;
  int Eclevel; // 0 L, 1 M, 2 Q, 3 H
  TDataMode Mode;
  std::vector<std::string> Inputs; // InputsPerCase texts; Shift_JIS bytes for Kanji
};

const std::vector<TBenchCase>& BenchCases();

// Side of a symbol of the version, in modules.
inline int SideOf(int version) {
  return 17 + 4 * version;
}

} // namespace qrbench
