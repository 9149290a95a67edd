/*
 * Rebuilds our symbol with qrcodegen from the finished data codewords, and compares matrices
 * module by module. As segmentation is already done by then, a difference lies in a later step.
 */
#include "qrcodegen_compare.h"

#include <vector>

#include "encoder_work.h"

namespace qrtest {

using qrcodegen::QrCode;

// The level is an unchecked index from 0 to 3.
QrCode::Ecc Ecc(int eclevel) {
  constexpr QrCode::Ecc levels[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                    QrCode::Ecc::HIGH};
  return levels[eclevel];
}

std::string MatrixDifference(const qr::TQREncoder& ours, const QrCode& theirs) {
  // Equal sides keep the loops below within both matrices.
  if (theirs.getSize() != ours.Side())
    return "side " + std::to_string(theirs.getSize());
  int count = 0;
  std::string first;
  for (int r = 0; r < ours.Side(); ++r) {
    for (int c = 0; c < ours.Side(); ++c) {
      if (ours.IsDark(r, c) == theirs.getModule(c, r))
        continue; // getModule(x = column, y = row)
      // Counting goes on past the five positions listed.
      if (++count <= 5)
        first += " (" + std::to_string(r) + "," + std::to_string(c) + ")";
    }
  }
  return count == 0 ? std::string()
                    : std::to_string(count) + " modules differ, first at row,col" + first;
}

QrCode SameCodewordsByQrcodegen(const qr::TQREncoder& ours) {
  // QrCode's constructor throws unless it gets exactly this many codewords.
  const int n = qr::VersionSpecs()[ours.Version()].Levels[ours.Eclevel()].DataCodewords;
  const std::vector<std::uint8_t> data(ours.Work().Symbol.DataCodewords.begin(),
                                       ours.Work().Symbol.DataCodewords.begin() + n);
  return QrCode(ours.Version(), Ecc(ours.Eclevel()), data, ours.MasktypeR());
}

} // namespace qrtest
