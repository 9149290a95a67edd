// TQREncoder's steps: each hands the settings to a stage function and keeps
// its answer.
#include "qr_encoder.h"

#include "encoder_work.h"
#include "instruction_set.h"

namespace qr {

// The work area is default-initialised, not zeroed, so members without their own initialisers hold
// indeterminate values until a stage writes them.
TQREncoder::TQREncoder()
    : FInstructionSet(BestInstructionSet()), FWork(std::make_unique_for_overwrite<TEncoderWork>()) {
}

// Defaulted here, where encoder_work.h is included, because unique_ptr needs the complete
// TEncoderWork to delete it.
TQREncoder::~TQREncoder() = default;

void TQREncoder::LoadCode() {
  const TLoadedData loaded = LoadData(FCode, FBinaryOperation, FWork->Data);
  FLen = loaded.Len;
  FBinary = loaded.Binary;
  FBinaryOperation = loaded.BinaryOperation;
  FWork->Piece = {}; // the data it pointed into is gone
}

void TQREncoder::DivideData() {
  const TDivisionRules rules{KanjiAllowed(), FEci == EciUtf8};
  // FCount and FMode go in as the wanted division and are then overwritten with the one made, so a
  // repeated call starts from the adjusted values.
  const TDivision division =
      qr::DivideData(FWork->Data, FLen, FCount, FMode, rules, FWork->Offsets);
  FCount = division.Count;
  FMode = division.Mode;
}

void TQREncoder::CheckParameters() {
  CheckDivision(FLen, FCount, FMode, FColumn, FWork->Offsets);
  // The parity covers the whole data, not one piece. When even the rounded-down average piece
  // exceeds MaxPieceBytes it is not computed, and FParity keeps its earlier value.
  if (FMode == qrConnect && FLen / FCount <= MaxPieceBytes)
    FParity = SeriesParity({FWork->Data.data(), static_cast<std::size_t>(FLen)});
}

bool TQREncoder::SoundPiece(std::int32_t k, std::span<const std::uint8_t>& piece) const {
  if (k < 1 || k > MaxCount)
    return false;
  const TOffsets& offsets = FWork->Offsets;
  // Piece k runs from offset k - 1 up to, but not including, offset k: with offsets 0, 10, 25,
  // piece 2 is the 15 bytes 10..24.
  const std::int32_t begin = offsets[k - 1], end = offsets[k];
  // Offsets from a division of earlier, longer data (the data changed while
  // nothing divided it again) must not read past the data.
  if (end - begin > MaxPieceBytes || begin < 0 || end < begin || end > FLen)
    return false;
  piece = {FWork->Data.data() + begin, static_cast<std::size_t>(end - begin)};
  return true;
}

bool TQREncoder::FillPiece(std::int32_t k) {
  FPieceNo = k;
  // Cleared first because SoundPiece leaves its output untouched on failure; a refused k thus
  // leaves an empty piece, though FPieceNo has already changed.
  FWork->Piece = {};
  return SoundPiece(k, FWork->Piece);
}

std::span<const std::uint8_t> TQREncoder::PieceBytes(std::int32_t k) const {
  return PieceOf(FWork->Data, FLen, FWork->Offsets, k);
}

TSymbolRequest TQREncoder::Request() const {
  TSymbolRequest r;
  r.Piece = FWork->Piece;
  r.Data = {FVersion, FEclevel, FEmode, FSegmentation, KanjiAllowed(), FPairsAsBytes};
  r.Header = {FMode == qrConnect, FPieceNo - 1, FCount, FParity, FEci};
  r.Masktype = FMasktype;
  r.InstructionSet = FInstructionSet;
  return r;
}

bool TQREncoder::BuildSymbol() {
  const TBuiltSymbol built = qr::BuildSymbol(Request(), FWork->Symbol);
  if (!built.Built)
    return false;
  // Only automatic mode (-1) takes the mode from the result; with a fixed mode FEmodeR is not
  // touched here.
  if (FEmode == -1)
    FEmodeR = built.LastMode;
  FMasktypeR = built.Mask;
  return true;
}

bool TQREncoder::DataFits() {
  const TEncodedData data = EncodeData(Request(), FWork->Symbol);
  if (data.Fits && FEmode == -1)
    FEmodeR = data.LastMode;
  return data.Fits;
}

std::int32_t TQREncoder::Side() const {
  return VersionSpecs()[FVersion].Side;
}

std::int32_t TQREncoder::Capacity() const {
  const int m = FEmodeR == -1 ? miAlphanumeric : FEmodeR;
  return VersionSpecs()[FVersion].Levels[FEclevel].MaxChars[m] * FCount;
}

bool TQREncoder::IsDark(int row, int col) const {
  return FWork->Symbol.Matrix.Dark.Test(row, col);
}

} // namespace qr
