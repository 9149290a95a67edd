// The module matrix: function patterns and codeword placement, from the
// layout of the current version (symbol_layout.cpp), built once per version.
#include "qr_encoder.h"

namespace qr {

const TSymbolLayout& TQREncoder::Layout() {
  if (FLayout->Version != FVersion) BuildSymbolLayout(FVersionSpecs[FVersion], *FLayout);
  return *FLayout;
}

void TQREncoder::PlaceFunctionPatterns() {
  const TSymbolLayout& layout = Layout();
  const int s = layout.Side;
  FFunctionPlane.CopyRows(layout.Function, s);
  FDarkPlane.CopyRows(layout.FunctionDark, s);
  FDataPlane.ClearRows(s);
}

namespace {

// Ors two bits into a row at column c and c + 1; c + 1 may start the next word.
inline void OrPair(std::uint64_t* row, int c, std::uint64_t bits) {
  const int w = c >> 6;
  const int shift = c & 63;
  row[w] |= bits << shift;
  row[w + 1] |= (bits >> 1) >> (63 - shift);
}

}  // namespace

void TQREncoder::PlaceCodewords() {
  const TSymbolLayout& layout = Layout();
  const int total = FVersionSpecs[FVersion].TotalCodewords;
  // Row words are PlaneWords wide, so OrPair's carry word always exists for
  // columns below 176; the right column of a pair is at most 176.
  auto& rows = FDataPlane.Rows;
  for (int i = 0; i < total; ++i) {
    const TCodewordSpot& spot = layout.Spots[i];
    const std::uint64_t x = std::uint64_t{FCodewords[i]} << spot.Shift;
    OrPair(rows[spot.Rows[0]], spot.Column, (x >> 8) & 3);
    OrPair(rows[spot.Rows[1]], spot.Column, (x >> 6) & 3);
    OrPair(rows[spot.Rows[2]], spot.Column, (x >> 4) & 3);
    OrPair(rows[spot.Rows[3]], spot.Column, (x >> 2) & 3);
    OrPair(rows[spot.Rows[4]], spot.Column, x & 3);
  }
  std::memset(rows[MaxSide], 0, sizeof rows[MaxSide]);
  for (int k = 0; k < layout.IrregularCount; ++k) {
    const TIrregularCodeword& irregular = layout.Irregular[k];
    const std::uint64_t b = FCodewords[irregular.Index];
    for (int bit = 0; bit < 8; ++bit) {
      const int c = irregular.Column[bit];
      rows[irregular.Row[bit]][c >> 6] |= ((b >> (7 - bit)) & 1) << (c & 63);
    }
  }
}

}  // namespace qr
