// Whether the pieces of the last division fit a choice of symbol, without
// building one: only their data codewords are encoded, and the encoder's
// settings, results and current piece stay as they were.
#include <algorithm>

#include "encoder_work.h"
#include "qr_encoder.h"

namespace qr {

bool TQREncoder::PieceFits(std::int32_t k, std::int32_t version) {
  return PieceFits(k, {version, FEclevel, FEmode, FSegmentation});
}

bool TQREncoder::PieceFits(std::int32_t k, const TSymbolChoice& choice) {
  if (choice.Version < MinVersion || choice.Version > MaxVersion)
    return false;
  TSymbolRequest request = Request();
  if (!SoundPiece(k, request.Piece))
    return false;
  request.Data = {choice.Version,      choice.Eclevel, choice.Emode,
                  choice.Segmentation, KanjiAllowed(), FPairsAsBytes};
  request.Header.Index = k - 1;
  return EncodeData(request, FWork->Symbol).Fits;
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
