/*
 * Decides how a piece is cut into mode segments for one symbol size and writes that cut to the bit
 * stream. Load classifies the characters once, Divide can then be tried against one size after
 * another, and Write repeats the result of the last Divide, so it needs a Divide that succeeded
 * with the same modes. The bytes are held as a span and must stay alive until Write is done.
 */
#include "compact_division.h"

#include "character_classes.h"

namespace qr {
namespace {

// A mode the size lacks costs more than any symbol holds, so a division
// that needs it never fits.
constexpr std::int32_t MissingModeBits = 10000;

// Kanji is counted in characters of two bytes. A count field of 3 bits holds at most 7 characters.
bool CountFits(const TCompactModes& modes, int m, std::int32_t bytes) {
  const std::int32_t chars = m == miKanji ? bytes / 2 : bytes;
  return modes.CountBits[m] > 0 && chars < (std::int32_t{1} << modes.CountBits[m]);
}

} // namespace

bool TCompactDivider::Load(std::span<const std::uint8_t> bytes, bool kanji) {
  if (bytes.size() > std::size_t(CompactMaxPieceBytes))
    return false;
  FBytes = bytes;
  FKanji = kanji;
  FChars = 0;
  auto& classes = FSegmenter.Classes();
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    // A pair yields one class and uses up both bytes, so FChars can be less than the byte count.
    if (kanji && i + 1 < n && IsKanjiPair(b, bytes[i + 1])) {
      classes[std::size_t(FChars++)] = miKanji;
      ++i;
    } else {
      classes[std::size_t(FChars++)] = IsDigit(b)          ? miNumeric
                                       : IsAlphanumeric(b) ? miAlphanumeric
                                                           : miByte;
    }
  }
  return true;
}

std::int32_t TCompactDivider::Divide(const TCompactModes& modes, int mode) {
  const auto n = static_cast<std::int32_t>(FBytes.size());
  FForcedMode = mode;
  if (mode >= 0) {
    if (!CountFits(modes, mode, n) || (mode == miKanji && !FKanji) ||
        FirstUnwritableByte(FBytes, mode) != 0)
      return -1;
    return SegmentBits(modes, mode, n);
  }
  if (n == 0)
    return 0;
  // The segmenter counts a four-bit indicator; the size's own length is
  // folded into the count lengths it is given.
  std::array<std::int32_t, 4> countBits{};
  // With a 3-bit indicator and a 7-bit count the segmenter is given 6; its own 4 brings the header
  // back to 10 bits. The value may be negative: no indicator and a 3-bit count give -1.
  for (int m = 0; m < 4; ++m) {
    countBits[m] =
        modes.CountBits[m] > 0 ? modes.CountBits[m] + modes.IndicatorBits - 4 : MissingModeBits;
  }
  const std::int32_t bits = FSegmenter.Divide(FChars, countBits);
  if (bits >= MissingModeBits)
    return -1;
  for (std::int32_t i = 0; i < FSegmenter.SegmentCount(); ++i) {
    const TSegment& s = FSegmenter.Segment(i);
    if (!CountFits(modes, s.Mode, s.Length))
      return -1;
  }
  return bits;
}

void TCompactDivider::Write(TCompactStream& stream, const TCompactModes& modes) const {
  if (FForcedMode >= 0) {
    stream.PutSegment(modes, FForcedMode, FBytes);
    return;
  }
  // Divide returns early for an empty piece without running the segmenter, whose segments may
  // still be those of an earlier piece.
  if (FBytes.empty())
    return;
  for (std::int32_t i = 0; i < FSegmenter.SegmentCount(); ++i) {
    const TSegment& s = FSegmenter.Segment(i);
    stream.PutSegment(modes, s.Mode, FBytes.subspan(std::size_t(s.Start), std::size_t(s.Length)));
  }
}

} // namespace qr
