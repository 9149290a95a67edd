// The fixed layout of one version: which modules the function patterns take,
// which of them are dark, and where each codeword's eight bits go. Every
// symbol of a version shares it, so the encoder builds it once per version.
#pragma once

#include <cstdint>

#include "bit_plane.h"
#include "version_tables.h"

namespace qr {

// The zigzag walks column pairs: up the first pair from the bottom, down the
// next, and so on, right module before left in each row, skipping the
// timing column. In pair j, walk position w (0 .. 2 x side - 1) is row w / 2
// going down or side - 1 - w / 2 going up, in the right column when w is even.
// Every pair has PairWords words of walk positions, so the codeword bits,
// copied run by run to their walk positions, leave the function modules
// they skip as zeros; each pair is then split into its two columns.
inline constexpr int PairWords = 6; // 2 x 177 walk positions
inline constexpr int MaxPairs = (MaxSide - 1) / 2;

// Length bits of the codeword stream from bit Source on (bit 7 of codeword 0
// first) go to walk bits Target on (pair j starting at bit 64 x PairWords x j).
// A run is at most MaxRunBits long, so that it is copied in one step.
inline constexpr int MaxRunBits = 56;
struct TPlacementRun {
  std::uint16_t Source;
  std::uint16_t Target;
  std::uint16_t Length;
};

// Most runs end at a function module, at the end of a pair or after
// MaxRunBits bits; version 40 has the most.
inline constexpr int MaxPlacementRuns = 1024;

struct TSymbolLayout {
  // The counts first, the tables after them: a small version touches only
  // the beginning of each.
  int Version = 0; // 0 until built
  int Side = 0;
  int PairCount = 0;
  int RunCount = 0;
  TBitPlane Function;     // function modules, format and version areas included
  TBitPlane FunctionDark; // the dark ones among them
  TBitPlane Free;         // modules that take data or remainder bits
  std::uint8_t PairLeftColumn[MaxPairs];
  TPlacementRun Runs[MaxPlacementRuns];
};

// Fills layout for the version of version.
void BuildSymbolLayout(const TVersionSpec& version, TSymbolLayout& layout);

} // namespace qr
