#include "qrcodegen_compare.h"

#include <vector>

namespace qrtest {

using qrcodegen::QrCode;

QrCode::Ecc Ecc(int eclevel) {
  constexpr QrCode::Ecc levels[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                    QrCode::Ecc::HIGH};
  return levels[eclevel];
}

std::string MatrixDifference(const qr::TEncoderProbe& ours, const QrCode& theirs) {
  if (theirs.getSize() != ours.Side())
    return "side " + std::to_string(theirs.getSize());
  int count = 0;
  std::string first;
  for (int r = 0; r < ours.Side(); ++r) {
    for (int c = 0; c < ours.Side(); ++c) {
      if (ours.IsDark(r, c) == theirs.getModule(c, r))
        continue; // getModule(x = column, y = row)
      if (++count <= 5)
        first += " (" + std::to_string(r) + "," + std::to_string(c) + ")";
    }
  }
  return count == 0 ? std::string()
                    : std::to_string(count) + " modules differ, first at row,col" + first;
}

QrCode SameCodewordsByQrcodegen(const qr::TEncoderProbe& ours) {
  const int n = ours.FVersionSpecs[ours.FVersion].Levels[ours.FEclevel].DataCodewords;
  const std::vector<std::uint8_t> data(ours.FDataCodewords.begin(),
                                       ours.FDataCodewords.begin() + n);
  return QrCode(ours.FVersion, Ecc(ours.FEclevel), data, ours.FMasktypeR);
}

} // namespace qrtest
