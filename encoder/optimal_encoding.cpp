// Automatic mode with the fewest-bits division: the piece's characters are
// classified as the rule division classifies them, divided by
// TOptimalSegmenter for the symbol's version, and written segment by segment.
#include "qr_encoder.h"

namespace qr {

// Fills the segmenter's classes with the piece's characters; returns their number.
std::int32_t TQREncoder::ClassifyPiece() {
  auto& classes = FOptimal.Classes();
  std::int32_t n = 0;
  for (std::int32_t p = 0; p < FPieceLen; ++n) {
    const int c = CharClass(p, FPieceLen - p);
    classes[n] = static_cast<std::uint8_t>(c);
    p += c == miKanji ? 2 : 1;
  }
  return n;
}

std::int32_t TQREncoder::EncodeOptimalMode() {
  StartBitStream();
  const auto& countBits = FVersionSpecs[FVersion].CountBits;
  const std::int32_t bits = FOptimal.Divide(ClassifyPiece(), countBits);
  if (bits > BitsLeft())
    return -1;
  int mode = -1;
  for (std::int32_t i = 0; i < FOptimal.SegmentCount(); ++i) {
    const TSegment& s = FOptimal.Segment(i);
    // Never reached when the bits fit; kept so that a count can never wrap.
    const std::int32_t count = s.Mode == miKanji ? s.Length / 2 : s.Length;
    if (count >= (1 << countBits[s.Mode]))
      return -1;
    WriteSegment(s.Mode, s.Start, s.Length);
    mode = s.Mode;
  }
  FinishCodewords();
  FEmodeR = mode;
  return 0;
}

} // namespace qr
