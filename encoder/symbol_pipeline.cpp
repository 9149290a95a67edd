// BuildSymbol: the one place where the order of the encoder stages is fixed.
#include "qr_encoder.h"

namespace qr {

TQREncoder::TQREncoder() : FData(4, 0) {}

bool TQREncoder::BuildSymbol() {
  if (EncodeData() != 0)
    return false;
  MakeErrorCorrection();
  InterleaveCodewords();
  PlaceFunctionPatterns();
  PlaceCodewords();
  ChooseAndApplyMask(); // scored before the format and version information exist
  PlaceFormatAndVersionInfo();
  return true;
}

std::int32_t TQREncoder::EncodeData() {
  if (FEmode != -1)
    return EncodeFixedMode();
  return FSegmentation == sgOptimal ? EncodeOptimalMode() : EncodeAutoMode();
}

std::int32_t TQREncoder::Capacity() const {
  const int m = FEmodeR == -1 ? miAlphanumeric : FEmodeR;
  return Level().MaxChars[m] * FCount;
}

} // namespace qr
