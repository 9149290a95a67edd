// The division of a piece into segments with the fewest bits for one version.
//
// The rule division (NextSegment) looks one run ahead and never merges a
// Kanji character with its neighbours; this one finds the shortest bit stream
// over every division into numeric, alphanumeric, 8-bit byte and Kanji
// segments, by dynamic programming over the characters.
//
// The characters and their classes are those of the rule division (0 digit,
// 1 other alphanumeric, 2 byte, 3 Kanji pair), so both read back to the same
// bytes. A character can be written in its own class's mode or in any dearer
// one of numeric < alphanumeric < byte; a Kanji pair in Kanji mode only, so
// that no reader has to guess the character set of a byte segment.
//
// All buffers are fixed and sized for the largest piece: dividing allocates
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "encoder_settings.h"
#include "version_tables.h"

namespace qr {

// One segment: its mode index and its bytes in the piece. Left uninitialised
// by default, so that the segmenter's room for thousands of them costs nothing
// until a division writes them.
struct TSegment {
  std::int32_t Mode;
  std::int32_t Start;  // first byte
  std::int32_t Length; // bytes (two per Kanji character)
};

class TOptimalSegmenter {
public:
  // The class of a Kanji pair in data that is no text, which may also be
  // written as two bytes.
  static constexpr std::uint8_t PairClass = 4;

  // Room for the characters of a piece, in order; Divide reads the first n.
  // Each is a mode index, the cheapest mode that can write it, or PairClass.
  std::array<std::uint8_t, MaxPieceBytes>& Classes() { return FClasses; }

  // Divides n characters for the count indicator lengths countBits (of the
  // symbol's version). Returns the bits of all segments together (headers,
  // counts and data); Segments() then holds the division, in order.
  std::int32_t Divide(std::int32_t n, const std::array<std::int32_t, 4>& countBits);

  std::int32_t SegmentCount() const { return FSegmentCount; }
  const TSegment& Segment(std::int32_t i) const { return FSegments[i]; }
  // The segments of the last division, in order.
  std::span<const TSegment> Segments() const {
    return {FSegments.data(), static_cast<std::size_t>(FSegmentCount)};
  }

private:
  // A state is the mode of the segment that ends at a character, and for
  // numeric and alphanumeric its length modulo 3 or 2, which fixes what the
  // next character costs.
  static constexpr int StateCount = 7;
  // A cost is bits x 2^16 + segments: among divisions of equal bits, the
  // one with fewer segments.
  using TCosts = std::array<std::int32_t, StateCount>;

  void Step(std::int32_t i, const TCosts& before, TCosts& after);
  void Backtrack(std::int32_t n, int last);

  std::int32_t FSegmentCount = 0;
  TCosts FOpenCost{}; // opening a segment in each state, for the version being divided
  // The room below is sized for the longest piece but only the first n
  // entries of a division are written and read, so it is not cleared: a
  // program that makes one small symbol never touches most of its pages.
  std::array<std::uint8_t, MaxPieceBytes> FClasses;
  // Per character and state: the state before it, plus OpenedFlag when the
  // character opens a new segment.
  std::array<std::array<std::uint8_t, StateCount>, MaxPieceBytes> FFrom;
  std::array<TSegment, MaxPieceBytes> FSegments;
};

} // namespace qr
