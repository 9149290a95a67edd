// The PBM text: "P1", a description line, the size, then per piece two empty
// lines and one line per pixel row, " 0" for light and " 1" for dark.
#include "qrcode.h"

namespace qr {
const TStringList& TQRCode::PBM() {
  MakePBM();
  return FPBM;
}

void TQRCode::MakePBM() {
  FPBM.clear();
  WritePBM([this](std::string_view line) {
    FPBM.emplace_back(line);
    return true;
  });
}

std::int32_t TQRCode::ForEachSymbol(const std::function<bool(std::int32_t k)>& built) {
  // A pass made from an event handler must not move a regeneration that is
  // under way: its piece is filled again at the end.
  const std::int32_t runPiece = FPieceNo;
  std::int32_t made = 0;
  for (FPieceNo = 1; FPieceNo <= Count(); ++FPieceNo) {
    if (!FEncoder.FillPiece(FPieceNo) || !FEncoder.BuildSymbol())
      break;
    ++made;
    if (!built(FPieceNo))
      break;
  }
  if (FInRun) {
    FPieceNo = runPiece;
    FEncoder.FillPiece(runPiece);
  }
  return made;
}

void TQRCode::WritePBM(const std::function<bool(std::string_view line)>& sink) {
  const int w = SymbolWidth();
  static constexpr const char* Descriptions[] = {
      "Single Mode (Count = ", "Connect Mode (Count = ", "Plus Mode (Count = "};
  const std::string size = std::to_string(w) + " " + std::to_string(w);
  if (!sink("P1") ||
      !sink(Descriptions[Mode() <= qrPlus ? Mode() : qrSingle] + std::to_string(Count()) + ")") ||
      !sink(size))
    return;
  ForEachSymbol([&](std::int32_t) { return sink("") && sink("") && AddPBMRows(sink); });
}

bool TQRCode::AddPBMRows(const std::function<bool(std::string_view line)>& sink) const {
  const int p = FPxmag;
  const int n = FEncoder.Side();
  const int w = SymbolWidth();
  std::string quietLine;
  for (int i = 0; i < w; ++i)
    quietLine += " 0";
  std::string margin;
  for (int i = 0; i < 4 * p; ++i)
    margin += " 0";

  for (int i = 0; i < 4 * p; ++i) {
    if (!sink(quietLine))
      return false;
  }
  std::string line;
  for (int r = 0; r < n; ++r) {
    line = margin;
    for (int c = 0; c < n; ++c) {
      const char* token = FEncoder.IsDark(r, c) ? " 1" : " 0";
      for (int k = 0; k < p; ++k)
        line += token;
    }
    line += margin;
    for (int k = 0; k < p; ++k) {
      if (!sink(line))
        return false;
    }
  }
  for (int i = 0; i < 4 * p; ++i) {
    if (!sink(quietLine))
      return false;
  }
  return true;
}

} // namespace qr
