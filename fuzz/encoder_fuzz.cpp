// The encoder over any version, level, mode, mask and count: every piece it
// builds is read back by zxing-cpp as exactly the piece's bytes, and a piece
// it refuses is one that does not fit or that the fixed mode cannot write.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "character_classes.h"
#include "qr_encoder.h"
#include "zxing_reader.h"

namespace {

qrtest::TGreyImage SymbolImage(const qr::TQREncoder& encoder) {
  constexpr int Quiet = 4;
  constexpr int Scale = 2;
  const int n = encoder.Side();
  const int side = (n + 2 * Quiet) * Scale;
  qrtest::TGreyImage image{side, side, std::vector<std::uint8_t>(std::size_t(side) * side, 255)};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int r = y / Scale - Quiet;
      const int c = x / Scale - Quiet;
      if (r >= 0 && r < n && c >= 0 && c < n && encoder.IsDark(r, c))
        image.Pixels[std::size_t(y) * side + x] = 0;
    }
  return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6)
    return 0;
  auto encoder = std::make_unique<qr::TQREncoder>();
  encoder->FVersion = 1 + data[0] % 40;
  encoder->FEclevel = data[1] % 4;
  encoder->FEmode = data[2] % 5 - 1; // -1 automatic, 0..3
  encoder->FSegmentation = (data[2] / 5) % 2 != 0 ? qr::sgOptimal : qr::sgRule;
  encoder->FMasktype = data[3] % 9 - 1; // -1 by penalty, 0..7
  encoder->FCount = 1 + (data[4] | (data[5] & 3) << 8);
  encoder->FMode = static_cast<qr::TQRMode>((data[5] >> 2) % 3);
  encoder->FCode.assign(reinterpret_cast<const char*>(data + 6), size - 6);
  encoder->LoadCode();
  encoder->DivideData();
  encoder->CheckParameters();
  for (std::int32_t k = 1; k <= encoder->FCount; ++k) {
    const std::span<const std::uint8_t> piece = encoder->PieceBytes(k);
    const bool fits = encoder->PieceFits(k, encoder->FVersion);
    if (!encoder->FillPiece(k)) {
      if (piece.size() <= qr::MaxPieceBytes)
        __builtin_trap(); // only a piece longer than any symbol holds is not taken
      continue;
    }
    const bool built = encoder->BuildSymbol();
    if (built != fits)
      __builtin_trap();
    if (!built) {
      // Refused: too long, or a fixed mode meets a byte it cannot write.
      if (encoder->FEmode >= 0 && qr::FirstUnwritableByte(piece, encoder->FEmode) == 0 &&
          piece.size() <= 3)
        __builtin_trap(); // three bytes fit every version and level in every mode
      continue;
    }
    const qrtest::TDecoded decoded = qrtest::DecodeGrey(SymbolImage(*encoder), true);
    if (!decoded.Valid || decoded.Bytes != std::string(piece.begin(), piece.end()))
      __builtin_trap();
  }
  return 0;
}
