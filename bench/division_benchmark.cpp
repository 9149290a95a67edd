// The data encoding stage alone, with the look-ahead rule and with the
// fewest-bits division, on the same pieces: the division should cost about
// what the rule costs. Run: build/bin/qrmaker-division-bench
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "qr_encoder.h"

namespace {

std::string Mixed(int n) {
  static const char* const runs[] = {"0123456789", "HELLO WORLD ", "hello, ", "\x8A\xBF\x8E\x9A",
                                     "x 3\x8C\xC2 = 384\x89\x7E\n"};
  std::mt19937 rng(1);
  std::string s;
  // The runs differ in kind of character, so the text keeps switching between digits, capitals,
  // small letters and bytes above 0x7F.
  while (static_cast<int>(s.size()) < n)
    s += runs[rng() % 5];
  // The last run may overshoot n, so the text is cut to n - 1 bytes and closed with a digit: for
  // 2000, 1999 bytes and "0". n must be at least 1.
  return s.substr(0, static_cast<size_t>(n) - 1) + "0";
}

std::string Random(int n) {
  std::mt19937 rng(2);
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(static_cast<char>(rng() & 0xFF));
  return s;
}

// Loading and filling the piece happen once, before the loop; only DataFits is timed. A piece that
// does not fit is reported as an error instead of being measured.
void EncodeData(benchmark::State& state, std::string text, qr::TSegmentation division) {
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetCode(std::move(text));
  e->SetVersion(40);
  e->SetEclevel(0);
  e->SetSegmentation(division);
  e->LoadCode();
  e->DivideData();
  e->CheckParameters();
  e->FillPiece(1);
  if (!e->DataFits()) {
    state.SkipWithError("the piece does not fit 40-L");
    return;
  }
  for (auto _ : state) {
    // Using the result and clobbering memory keep the compiler from dropping a call whose answer
    // nobody reads.
    benchmark::DoNotOptimize(e->DataFits());
    benchmark::ClobberMemory();
  }
  // Turns the time into bytes a second: 1000 iterations over a piece of 2000 bytes count as
  // 2000000.
  state.SetBytesProcessed(state.iterations() * std::int64_t(e->PieceBytes(1).size()));
}

} // namespace

// The cases come in pairs with the same text, since the fixed seeds repeat it, so two times differ
// only by the division.
BENCHMARK_CAPTURE(EncodeData, mixed_2000_rule, Mixed(2000), qr::sgRule);
BENCHMARK_CAPTURE(EncodeData, mixed_2000_optimal, Mixed(2000), qr::sgOptimal);
BENCHMARK_CAPTURE(EncodeData, random_1500_rule, Random(1500), qr::sgRule);
BENCHMARK_CAPTURE(EncodeData, random_1500_optimal, Random(1500), qr::sgOptimal);
BENCHMARK_CAPTURE(EncodeData, digits_7089_rule, std::string(7089, '7'), qr::sgRule);
BENCHMARK_CAPTURE(EncodeData, digits_7089_optimal, std::string(7089, '7'), qr::sgOptimal);

BENCHMARK_MAIN();
