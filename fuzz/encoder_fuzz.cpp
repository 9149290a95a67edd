// The encoder over any version, level, mode, mask, count and ECI: the pieces
// of the division are the data in order, and the piece it builds (one per
// input) has whole function patterns and the format and version
// information of its settings, and a piece it refuses is one that does not
// fit or that the fixed mode cannot write. Reading a symbol back through
// zxing-cpp costs a hundred times the rest, so one input in a hundred (by its
// first byte and length) is also read back as exactly the piece's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "character_classes.h"
#include "encoder_work.h"
#include "matrix_positions.h"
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

bool FinderAt(const qr::TQREncoder& e, int top, int left) {
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
      if (e.IsDark(top + r, left + c) != (ring != 2))
        return false;
    }
  }
  return true;
}

// The bits of code at the given positions (entry i carries bit i).
template <std::size_t N>
std::int32_t BitsAt(const qr::TQREncoder& e, const std::array<qr::TModulePos, N>& positions,
                    int first, int count) {
  std::int32_t code = 0;
  for (int i = 0; i < count; ++i) {
    const qr::TModulePos p = positions[std::size_t(first + i)];
    if (e.IsDark(p.Row(e.Side()), p.Column(e.Side())))
      code |= 1 << i;
  }
  return code;
}

// Finder and timing patterns, the dark module, and both copies of the format
// and version information as the settings give them.
bool FunctionPatternsHold(const qr::TQREncoder& e) {
  const int n = e.Side();
  if (!FinderAt(e, 0, 0) || !FinderAt(e, 0, n - 7) || !FinderAt(e, n - 7, 0))
    return false;
  for (int i = 8; i < n - 8; ++i) {
    if (e.IsDark(6, i) != (i % 2 == 0) || e.IsDark(i, 6) != (i % 2 == 0))
      return false;
  }
  if (!e.IsDark(qr::DarkModule.Row(n), qr::DarkModule.Column(n)))
    return false;
  const std::int32_t format = qr::FormatCodeOf(e.Eclevel(), e.MasktypeR());
  if (BitsAt(e, qr::FormatPositions, 0, qr::FormatBits) != format ||
      BitsAt(e, qr::FormatPositions, qr::FormatBits, qr::FormatBits) != format)
    return false;
  const std::int32_t version = qr::VersionInfoCodes[std::size_t(e.Version())];
  return version < 0 ||
         (BitsAt(e, qr::VersionPositions, 0, qr::VersionBits) == version &&
          BitsAt(e, qr::VersionPositions, qr::VersionBits, qr::VersionBits) == version);
}

// No ECI, UTF-8's, or a designator of each length.
constexpr std::int32_t Ecis[] = {qr::NoEci, qr::NoEci, qr::EciUtf8, 3, 899, 811800};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6)
    return 0;
  // One encoder for every input, as a component keeps one: each build must
  // depend on its settings alone, never on what an earlier build left.
  static const auto encoder = std::make_unique<qr::TQREncoder>();
  encoder->SetVersion(1 + data[0] % 40);
  encoder->SetEclevel(data[1] % 4);
  encoder->SetEmode(data[2] % 5 - 1); // -1 automatic, 0..3
  encoder->SetSegmentation((data[2] / 5) % 2 != 0 ? qr::sgOptimal : qr::sgRule);
  encoder->SetMasktype(data[3] % 9 - 1); // -1 by penalty, 0..7
  encoder->SetCount(1 + (data[4] | (data[5] & 3) << 8));
  encoder->SetMode(static_cast<qr::TQRMode>((data[5] >> 2) % 3));
  encoder->SetEci(Ecis[(data[5] >> 4) % 6]);
  const bool readBack = (data[0] + size) % 100 == 0;
  encoder->SetCode({reinterpret_cast<const char*>(data + 6), size - 6});
  encoder->LoadCode();
  encoder->DivideData();
  encoder->CheckParameters();
  // The pieces together are the data, in order.
  std::string joined;
  for (std::int32_t k = 1; k <= encoder->Count(); ++k) {
    const std::span<const std::uint8_t> piece = encoder->PieceBytes(k);
    joined.append(piece.begin(), piece.end());
  }
  if (joined !=
      std::string(encoder->Work().Data.begin(), encoder->Work().Data.begin() + encoder->Len()))
    __builtin_trap();
  // One piece, chosen by the input, is built: the cost of an input stays
  // that of one symbol, however many pieces the data is divided into.
  const std::int32_t k = 1 + data[3] / 9 % encoder->Count();
  const std::span<const std::uint8_t> piece = encoder->PieceBytes(k);
  const bool fits = encoder->PieceFits(k, encoder->Version());
  if (!encoder->FillPiece(k)) {
    if (piece.size() <= qr::MaxPieceBytes)
      __builtin_trap(); // only a piece longer than any symbol holds is not taken
    return 0;
  }
  const bool built = encoder->BuildSymbol();
  if (built != fits)
    __builtin_trap();
  if (!built) {
    // Refused: too long, or a fixed mode meets a byte it cannot write.
    // Without an ECI header three bytes fit every version and level in every mode.
    if (encoder->Eci() == qr::NoEci && encoder->Emode() >= 0 &&
        qr::FirstUnwritableByte(piece, encoder->Emode()) == 0 && piece.size() <= 3)
      __builtin_trap();
    return 0;
  }
  if (!FunctionPatternsHold(*encoder))
    __builtin_trap();
  if (readBack) {
    const qrtest::TDecoded decoded = qrtest::DecodeGrey(SymbolImage(*encoder), true);
    if (!decoded.Valid || decoded.Bytes != std::string(piece.begin(), piece.end()))
      __builtin_trap();
  }
  return 0;
}
