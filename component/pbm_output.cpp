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
  const int w = SymbolWidth();
  static constexpr const char* Descriptions[] = {"Single Mode (Count = ", "Connect Mode (Count = ",
                                                 "Plus Mode (Count = "};
  FPBM.emplace_back("P1");
  FPBM.push_back(Descriptions[Mode() <= qrPlus ? Mode() : qrSingle] + std::to_string(Count()) + ")");
  FPBM.push_back(std::to_string(w) + " " + std::to_string(w));
  for (FEncoder.FPieceNo = 1; FEncoder.FPieceNo <= Count(); ++FEncoder.FPieceNo) {
    if (!FEncoder.FillPiece(FEncoder.FPieceNo) || !FEncoder.BuildSymbol()) break;
    FPBM.emplace_back();
    FPBM.emplace_back();
    AddPBMRows();
  }
}

void TQRCode::AddPBMRows() {
  const int p = FPxmag;
  const int n = FEncoder.Side();
  const int w = SymbolWidth();
  std::string quietLine;
  for (int i = 0; i < w; ++i) quietLine += " 0";
  std::string margin;
  for (int i = 0; i < 4 * p; ++i) margin += " 0";

  for (int i = 0; i < 4 * p; ++i) FPBM.push_back(quietLine);
  for (int r = 0; r < n; ++r) {
    std::string line = margin;
    for (int c = 0; c < n; ++c) {
      const char* token = FEncoder.IsDark(r, c) ? " 1" : " 0";
      for (int k = 0; k < p; ++k) line += token;
    }
    line += margin;
    for (int k = 0; k < p; ++k) FPBM.push_back(line);
  }
  for (int i = 0; i < 4 * p; ++i) FPBM.push_back(quietLine);
}

}  // namespace qr
