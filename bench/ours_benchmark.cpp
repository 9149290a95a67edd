// Our encoder: one TQREncoder made before the loop, so the loop allocates
// nothing; every iteration loads the next text and builds piece 1 as the
// picture component does, scoring the masks with the given instructions.
#include <memory>

#include "encoder_work.h"
#include "library_benchmarks.h"
#include "qr_encoder.h"
#include "qr_symbol.h"

namespace qrbench {
namespace {

int ModeIndex(TDataMode m) {
  switch (m) {
  case TDataMode::Numeric:
    return qr::miNumeric;
  case TDataMode::Alphanumeric:
    return qr::miAlphanumeric;
  case TDataMode::Byte:
    return qr::miByte;
  // Kanji, the one mode left, lands here; a mode added to TDataMode would too.
  default:
    return qr::miKanji;
  }
}

// The steps run in this order on the text set last by SetCode, and the result tells whether piece
// 1 became a symbol.
bool BuildOnce(qr::TQREncoder& e) {
  e.LoadCode();
  e.DivideData();
  e.CheckParameters();
  e.FillPiece(1);
  return e.BuildSymbol();
}

} // namespace

void BuildWithOurs(benchmark::State& state, const TBenchCase& c, qr::TInstructionSet set) {
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetVersion(c.Version);
  e->SetEclevel(c.Eclevel);
  e->SetEmode(ModeIndex(c.Mode));
  e->SetMasktype(-1);
  e->SetInstructionSet(set);
  for (const std::string& text : c.Inputs) {
    e->SetCode(text);
    // Each text must give one piece, since only piece 1 is built, and the side must match the
    // version asked for: 177 modules for version 40.
    if (!BuildOnce(*e) || e->Count() != 1 || e->Side() != SideOf(c.Version)) {
      state.SkipWithError("our encoder did not build the symbol");
      return;
    }
  }
  size_t next = 0;
  for (auto _ : state) {
    e->SetCode(c.Inputs[next]); // same length every time: no allocation
    // Wraps from the last text to the first, so the case needs at least one text.
    next = (next + 1) % c.Inputs.size();
    // The result can be ignored here because the loop above has built every one of these texts
    // with the same settings.
    BuildOnce(*e);
    benchmark::DoNotOptimize(e->Work().Symbol.Matrix.Dark.Lines);
    benchmark::ClobberMemory();
  }
}

// Unlike BuildWithOurs, this keeps no encoder between iterations: each makes a new symbol and
// destroys it, and both are timed.
void BuildWithValueApi(benchmark::State& state, const TBenchCase& c) {
  qr::TSymbolOptions options;
  options.Version = c.Version;
  // The cast relies on TEclevel numbering its levels as TBenchCase does, from 0 for L to 3 for H.
  options.Eclevel = static_cast<qr::TEclevel>(c.Eclevel);
  options.SegmentMode = ModeIndex(c.Mode);
  const auto bytes = [](const std::string& text) {
    // The span only points into the text, which has to outlive the call; the case's inputs do.
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  for (const std::string& text : c.Inputs) {
    try {
      if (qr::EncodeBytes(bytes(text), options).Side() != SideOf(c.Version)) {
        state.SkipWithError("the one-call encoder made another version");
        return;
      }
    } catch (const qr::EEncodeError& e) {
      // This call reports failure by throwing, so the encoder's own message becomes the
      // benchmark's error.
      state.SkipWithError(e.what());
      return;
    }
  }
  size_t next = 0;
  for (auto _ : state) {
    const qr::TSymbol symbol = qr::EncodeBytes(bytes(c.Inputs[next]), options);
    next = (next + 1) % c.Inputs.size();
    benchmark::DoNotOptimize(symbol.Side());
    benchmark::ClobberMemory();
  }
}

} // namespace qrbench
