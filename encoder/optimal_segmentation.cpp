// The fewest-bits division: a shortest path over the characters.
//
// Every segment's length in bits is the sum of what each of its characters
// adds: 4 + count indicator for the first, then numeric 4, 3, 3 bits for the
// digits of a group of three (10 bits a group, 4 or 7 for a short last group),
// alphanumeric 6 then 5 (11 bits a pair), byte 8 a byte, Kanji 13. The cost of
// a character therefore depends only on the mode of its segment and, for
// numeric and alphanumeric, the segment's length so far modulo 3 or 2. Those
// seven states are the nodes of the search, and the minimum is exact.
#include "optimal_segmentation.h"

#include <algorithm>
#include <cstdint>

namespace qr {
namespace {

enum TState : int { sNumeric1, sNumeric2, sNumeric0, sAlnum1, sAlnum0, sByte, sKanji };

constexpr std::uint8_t NoState = 7;
constexpr std::uint8_t OpenedFlag = 8;
// cost = bits << SegmentShift | segments. 7089 bytes as bytes take under
// 56 800 bits, so any cost worth keeping stays far below Unreachable, and
// Unreachable plus one more character's bits still fits in 32 bits.
constexpr int SegmentShift = 13; // more than the 7089 segments a piece can have
constexpr std::int32_t Unreachable = 1 << 30;
constexpr std::int32_t OneSegment = 1;

struct TStateRule {
  int Mode;
  int ContinuesFrom; // the state a character extends to reach this one
  int Added;         // bits the character adds (per byte in byte mode)
  bool Opens;        // a segment's first character lands here
};

constexpr TStateRule StateRules[] = {
    {miNumeric, sNumeric0, 4, true},  // 1st, 4th, ... digit: a new group, 4 bits
    {miNumeric, sNumeric1, 3, false}, // 2nd digit of a group: 4 -> 7 bits
    {miNumeric, sNumeric2, 3, false}, // 3rd digit: 7 -> 10 bits
    {miAlphanumeric, sAlnum0, 6, true}, {miAlphanumeric, sAlnum1, 5, false}, // a pair: 6 -> 11 bits
    {miByte, sByte, 8, true},           {miKanji, sKanji, 13, true},
};

// Whether a character of class cls can be written in mode m. A Kanji pair
// goes in Kanji mode only: in a byte segment of Shift_JIS data without an
// ECI header, readers guess the bytes' character set (most often ISO-8859-1)
// and show the character garbled.
constexpr bool Writes(int m, int cls) {
  if (cls == miKanji)
    return m == miKanji;
  if (cls == TOptimalSegmenter::PairClass) // a pair of data that is no text
    return m == miKanji || m == miByte;
  return m != miKanji && m >= cls;
}

constexpr std::int32_t AddedBits(const TStateRule& rule, int cls) {
  return rule.Mode == miByte && cls == TOptimalSegmenter::PairClass ? 2 * rule.Added : rule.Added;
}

// What a character of each class adds in each state; Unreachable where the
// state's mode cannot write it.
constexpr std::array<std::array<std::int32_t, 7>, 5> MakeAddedCost() {
  std::array<std::array<std::int32_t, 7>, 5> t{};
  for (int cls = 0; cls < 5; ++cls) {
    for (int s = 0; s < 7; ++s) {
      const TStateRule& rule = StateRules[s];
      t[cls][s] = Writes(rule.Mode, cls) ? AddedBits(rule, cls) << SegmentShift : Unreachable;
    }
  }
  return t;
}
constexpr auto AddedCost = MakeAddedCost();

constexpr std::int32_t BytesOf(std::uint8_t cls) {
  return cls == miKanji || cls == TOptimalSegmenter::PairClass ? 2 : 1;
}

} // namespace

void TOptimalSegmenter::Step(std::int32_t i, const TCosts& before, TCosts& after) {
  // The cheapest way to have written everything before character i.
  std::int32_t best = i == 0 ? 0 : Unreachable;
  std::uint8_t bestState = NoState;
  for (int s = 0; s < StateCount; ++s) {
    if (before[s] < best) {
      best = before[s];
      bestState = static_cast<std::uint8_t>(s);
    }
  }
  const TCosts& added = AddedCost[FClasses[i]];
  for (int s = 0; s < StateCount; ++s) {
    const TStateRule& rule = StateRules[s];
    if (added[s] == Unreachable) {
      after[s] = Unreachable;
      continue;
    }
    // Ties keep the segment going: fewer segments for the same bits.
    const std::int32_t continued = before[rule.ContinuesFrom] + added[s];
    after[s] = continued;
    FFrom[i][s] = static_cast<std::uint8_t>(rule.ContinuesFrom);
    if (rule.Opens && best + FOpenCost[s] + added[s] < continued) {
      after[s] = best + FOpenCost[s] + added[s];
      FFrom[i][s] = static_cast<std::uint8_t>(bestState | OpenedFlag);
    }
  }
}

void TOptimalSegmenter::Backtrack(std::int32_t n, int last) {
  std::int32_t end = 0;
  for (std::int32_t i = 0; i < n; ++i)
    end += BytesOf(FClasses[i]);

  FSegmentCount = 0;
  std::int32_t start = end;
  int state = last;
  for (std::int32_t i = n - 1; i >= 0; --i) {
    start -= BytesOf(FClasses[i]);
    const std::uint8_t from = FFrom[i][state];
    if (from & OpenedFlag) {
      FSegments[FSegmentCount++] = {StateRules[state].Mode, start, end - start};
      end = start;
    }
    state = from & ~OpenedFlag;
  }
  std::reverse(FSegments.begin(), FSegments.begin() + FSegmentCount);
}

std::int32_t TOptimalSegmenter::Divide(std::int32_t n,
                                       const std::array<std::int32_t, 4>& countBits) {
  FSegmentCount = 0;
  if (n <= 0)
    return 0;
  for (int s = 0; s < StateCount; ++s)
    FOpenCost[s] = (4 + countBits[StateRules[s].Mode]) << SegmentShift | OneSegment;
  TCosts a{};
  TCosts b{};
  a.fill(Unreachable);
  TCosts* before = &a;
  TCosts* after = &b;
  for (std::int32_t i = 0; i < n; ++i) {
    Step(i, *before, *after);
    std::swap(before, after);
  }
  const auto last = std::min_element(before->begin(), before->end());
  Backtrack(n, static_cast<int>(last - before->begin()));
  return static_cast<std::int32_t>(*last >> SegmentShift);
}

} // namespace qr
