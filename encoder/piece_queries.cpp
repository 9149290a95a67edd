// Small questions about the pieces of the last division, for callers that
// explain a result without reading the encoder's buffers.
#include <algorithm>

#include "qr_encoder.h"

namespace qr {

std::span<const std::uint8_t> TQREncoder::PieceBytes(std::int32_t k) const {
  if (k < 1 || k > MaxCount)
    return {};
  const std::int32_t begin = FOffsets[k - 1];
  const std::int32_t end = FOffsets[k];
  if (begin < 0 || end < begin || end > FLen)
    return {};
  return {FData.data() + begin, static_cast<std::size_t>(end - begin)};
}

bool TQREncoder::PieceFits(std::int32_t k, std::int32_t version) {
  return PieceFits(k, {version, FEclevel, FEmode, FSegmentation});
}

bool TQREncoder::PieceFits(std::int32_t k, const TSymbolChoice& choice) {
  if (choice.Version < MinVersion || choice.Version > MaxVersion)
    return false;
  const TSymbolChoice saved{FVersion, FEclevel, FEmode, FSegmentation};
  const std::int32_t savedEmodeR = FEmodeR;
  const std::int32_t savedPieceNo = FPieceNo;
  FVersion = choice.Version;
  FEclevel = choice.Eclevel;
  FEmode = choice.Emode;
  FSegmentation = choice.Segmentation;
  const bool fits = FillPiece(k) && EncodeData() >= 0;
  FVersion = saved.Version;
  FEclevel = saved.Eclevel;
  FEmode = saved.Emode;
  FSegmentation = saved.Segmentation;
  FEmodeR = savedEmodeR;
  FPieceNo = savedPieceNo;
  return fits;
}

bool TQREncoder::AllPiecesFit(std::int32_t version) {
  return AllPiecesFit({version, FEclevel, FEmode, FSegmentation});
}

bool TQREncoder::AllPiecesFit(const TSymbolChoice& choice) {
  for (std::int32_t k = 1; k <= FCount; ++k) {
    if (!PieceFits(k, choice))
      return false;
  }
  return true;
}

// The division does not depend on the version, so the pieces are only
// encoded, never built, until a version holds them all.
std::int32_t TQREncoder::SmallestVersion(std::int32_t first) {
  for (std::int32_t v = std::max(first, MinVersion); v <= MaxVersion; ++v) {
    if (AllPiecesFit(v))
      return v;
  }
  return 0;
}

} // namespace qr
