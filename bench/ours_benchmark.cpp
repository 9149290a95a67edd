// Our encoder: one TQREncoder made before the loop, so the loop allocates
// nothing; every iteration loads the text and builds piece 1 as the picture
// component does.
#include <memory>

#include "library_benchmarks.h"
#include "qr_encoder.h"

namespace qrbench {
namespace {

int ModeIndex(TDataMode m) {
  switch (m) {
    case TDataMode::Numeric: return qr::miNumeric;
    case TDataMode::Alphanumeric: return qr::miAlphanumeric;
    case TDataMode::Byte: return qr::miByte;
    default: return qr::miKanji;
  }
}

bool BuildOnce(qr::TQREncoder& e) {
  e.LoadCode();
  e.DivideData();
  e.CheckParameters();
  e.FillPiece(1);
  return e.BuildSymbol();
}

}  // namespace

void BuildWithOurs(benchmark::State& state, const TBenchCase& c) {
  auto e = std::make_unique<qr::TQREncoder>();
  e->FCode = c.Data;
  e->FVersion = c.Version;
  e->FEclevel = c.Eclevel;
  e->FEmode = ModeIndex(c.Mode);
  e->FMasktype = -1;
  if (!BuildOnce(*e) || e->FCount != 1 || e->Side() != SideOf(c.Version)) {
    state.SkipWithError("our encoder did not build the symbol");
    return;
  }
  for (auto _ : state) {
    BuildOnce(*e);
    benchmark::DoNotOptimize(e->FDarkPlane.Rows);
    benchmark::ClobberMemory();
  }
}

}  // namespace qrbench
