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
constexpr std::int64_t Unreachable = INT64_MAX / 2;
constexpr int SegmentShift = 16; // cost = bits << SegmentShift | segments
constexpr std::int64_t OneSegment = 1;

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

// Whether a character of class cls can be written in mode m.
constexpr bool Writes(int m, int cls) {
  if (cls == miKanji)
    return m == miKanji || m == miByte;
  return m != miKanji && m >= cls;
}

constexpr std::int32_t AddedBits(const TStateRule& rule, int cls) {
  return rule.Mode == miByte && cls == miKanji ? 2 * rule.Added : rule.Added;
}

constexpr std::int32_t BytesOf(std::uint8_t cls) {
  return cls == miKanji ? 2 : 1;
}

} // namespace

void TOptimalSegmenter::Step(std::int32_t i, const TCosts& before, TCosts& after,
                             const std::array<std::int32_t, 4>& countBits) {
  // The cheapest way to have written everything before character i.
  std::int64_t best = i == 0 ? 0 : Unreachable;
  std::uint8_t bestState = NoState;
  if (i > 0) {
    for (int s = 0; s < StateCount; ++s) {
      if (before[s] < best) {
        best = before[s];
        bestState = static_cast<std::uint8_t>(s);
      }
    }
  }
  const int cls = FClasses[i];
  for (int s = 0; s < StateCount; ++s) {
    const TStateRule& rule = StateRules[s];
    after[s] = Unreachable;
    if (!Writes(rule.Mode, cls))
      continue;
    const std::int64_t added = std::int64_t{AddedBits(rule, cls)} << SegmentShift;
    // Ties keep the segment going: fewer segments for the same bits.
    if (i > 0 && before[rule.ContinuesFrom] < Unreachable) {
      after[s] = before[rule.ContinuesFrom] + added;
      FFrom[i][s] = static_cast<std::uint8_t>(rule.ContinuesFrom);
    }
    if (!rule.Opens)
      continue;
    const std::int64_t header = std::int64_t{4 + countBits[rule.Mode]} << SegmentShift;
    const std::int64_t opened = best + header + added + OneSegment;
    if (opened < after[s]) {
      after[s] = opened;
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
  TCosts a{};
  TCosts b{};
  TCosts* before = &a;
  TCosts* after = &b;
  for (std::int32_t i = 0; i < n; ++i) {
    Step(i, *before, *after, countBits);
    std::swap(before, after);
  }
  const auto last = std::min_element(before->begin(), before->end());
  Backtrack(n, static_cast<int>(last - before->begin()));
  return static_cast<std::int32_t>(*last >> SegmentShift);
}

} // namespace qr
