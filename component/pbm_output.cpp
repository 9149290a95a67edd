// The PBM text (pbm_text.h), and the component's passes over its pieces.
#include "pbm_text.h"

#include <string>

#include "qr_symbol.h"
#include "qrcode.h"

namespace qr {

bool WritePBMHead(TQRMode mode, std::int32_t count, std::int32_t width, const TPBMLineSink& sink) {
  static constexpr const char* Descriptions[] = {
      "Single Mode (Count = ", "Connect Mode (Count = ", "Plus Mode (Count = "};
  const std::string size = std::to_string(width) + " " + std::to_string(width);
  // The chained && stops at the first line the sink refuses. A mode above qrPlus is described as
  // single, which keeps the index inside the table.
  return sink("P1") &&
         sink(Descriptions[mode <= qrPlus ? mode : qrSingle] + std::to_string(count) + ")") &&
         sink(size);
}

bool WritePBMSymbol(const TModuleSource& modules, std::int32_t pxmag, const TPBMLineSink& sink) {
  const int p = pxmag;
  const int n = modules.Side();
  // With 21 modules at 2 pixels each, the symbol takes 42 pixels, plus QuietZoneModules * 2 on
  // either side.
  const int w = (n + 2 * QuietZoneModules) * p;
  std::string quietLine;
  for (int i = 0; i < w; ++i)
    quietLine += " 0";
  std::string margin;
  for (int i = 0; i < QuietZoneModules * p; ++i)
    margin += " 0";

  if (!sink("") || !sink(""))
    return false;
  for (int i = 0; i < QuietZoneModules * p; ++i) {
    if (!sink(quietLine))
      return false;
  }
  std::string line;
  for (int r = 0; r < n; ++r) {
    line = margin;
    for (int c = 0; c < n; ++c) {
      const char* token = modules.IsDark(r, c) ? " 1" : " 0";
      for (int k = 0; k < p; ++k)
        line += token;
    }
    line += margin;
    // A module is p pixels high as well as wide, so the finished line is sent p times.
    for (int k = 0; k < p; ++k) {
      if (!sink(line))
        return false;
    }
  }
  for (int i = 0; i < QuietZoneModules * p; ++i) {
    if (!sink(quietLine))
      return false;
  }
  return true;
}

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
  // The member itself counts, so PieceNo() tells where the pass ended: Count() + 1 after a full
  // pass, otherwise the piece that could not be built or was refused.
  for (FPieceNo = 1; FPieceNo <= Count(); ++FPieceNo) {
    if (!FEncoder.FillPiece(FPieceNo) || !FEncoder.BuildSymbol())
      break;
    // Counted before the callback runs, so a piece for which built returns false is still included
    // in the result.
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
  if (!WritePBMHead(Mode(), Count(), SymbolWidth(), sink))
    return;
  // One adapter serves the whole pass, because ForEachSymbol rebuilds the encoder's symbol before
  // each callback reads it.
  const TEncoderModules modules(FEncoder);
  ForEachSymbol([&](std::int32_t) { return WritePBMSymbol(modules, FPxmag, sink); });
}

} // namespace qr
