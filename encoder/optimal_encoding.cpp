// Automatic mode with the fewest-bits division: the piece's characters are
// classified as the rule division classifies them and divided by
// TOptimalSegmenter for the symbol's version.
#include "character_classes.h"
#include "data_encoding.h"

namespace qr {
namespace {

// Fills the segmenter's classes with the piece's characters; returns their number.
std::int32_t ClassifyPiece(std::span<const std::uint8_t> piece, const TDataChoice& choice,
                           TOptimalSegmenter& segmenter) {
  auto& classes = segmenter.Classes();
  const auto len = static_cast<std::int32_t>(piece.size());
  std::int32_t n = 0;
  for (std::int32_t p = 0; p < len; ++n) {
    const int c = SegmentClass(piece.data(), p, len, choice.KanjiAllowed);
    classes[n] = static_cast<std::uint8_t>(
        c == miKanji && choice.PairsAsBytes ? TOptimalSegmenter::PairClass : c);
    p += c == miKanji ? 2 : 1;
  }
  return n;
}

} // namespace

TSegments OptimalSegments(std::span<const std::uint8_t> piece, const TDataChoice& choice,
                          TOptimalSegmenter& segmenter) {
  const auto& countBits = VersionSpecs()[choice.Version].CountBits;
  TSegments out;
  out.Bits = segmenter.Divide(ClassifyPiece(piece, choice, segmenter), countBits);
  out.List = segmenter.Segments();
  // Never false when the bits fit a symbol; kept so that a count can never wrap.
  for (const TSegment& s : out.List) {
    const std::int32_t count = s.Mode == miKanji ? s.Length / 2 : s.Length;
    if (count >= (1 << countBits[s.Mode]))
      out.Writable = false;
  }
  return out;
}

} // namespace qr
