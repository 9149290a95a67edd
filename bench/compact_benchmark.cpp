// Micro QR and rMQR beside Model 2: one symbol built per iteration with an
// encoder made before the loop, so the loop allocates nothing. Each case
// takes 16 different texts of one mode in turn, at about the size's capacity.
//
//   qrmaker-compact-bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "encoder_work.h"
#include "micro_encoder.h"
#include "qr_encoder.h"
#include "rmqr_encoder.h"

namespace {

std::vector<std::string> Digits(int n) {
  std::vector<std::string> texts;
  for (int k = 0; k < 16; ++k) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += char('0' + (i * 7 + k * 3 + i / 5) % 10);
    texts.push_back(s);
  }
  return texts;
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void Micro(benchmark::State& state, int version, int eclevel, int digits) {
  const auto e = std::make_unique<qr::TMicroEncoder>();
  const std::vector<std::string> texts = Digits(digits);
  std::size_t next = 0;
  for (auto _ : state) {
    e->Load(Bytes(texts[next]), true);
    next = (next + 1) % texts.size();
    if (!e->Build({version, eclevel, -1, -1}))
      state.SkipWithError("not built");
    benchmark::DoNotOptimize(&e->Matrix());
    benchmark::ClobberMemory();
  }
}

void Rmqr(benchmark::State& state, int size, int eclevel, int digits) {
  const auto e = std::make_unique<qr::TRmqrEncoder>();
  const std::vector<std::string> texts = Digits(digits);
  std::size_t next = 0;
  for (auto _ : state) {
    e->Load(Bytes(texts[next]), true);
    next = (next + 1) % texts.size();
    if (!e->Build({size, eclevel, -1, -1}))
      state.SkipWithError("not built");
    benchmark::DoNotOptimize(&e->Matrix());
    benchmark::ClobberMemory();
  }
}

void Model2(benchmark::State& state, int version, int eclevel, int digits) {
  const auto e = std::make_unique<qr::TQREncoder>();
  e->SetVersion(version);
  e->SetEclevel(eclevel);
  e->SetSegmentation(qr::sgOptimal);
  const std::vector<std::string> texts = Digits(digits);
  std::size_t next = 0;
  for (auto _ : state) {
    e->SetCode(texts[next]);
    next = (next + 1) % texts.size();
    e->LoadCode();
    e->DivideData();
    e->CheckParameters();
    e->FillPiece(1);
    if (!e->BuildSymbol())
      state.SkipWithError("not built");
    benchmark::DoNotOptimize(e->Work().Symbol.Matrix.Dark.Lines);
    benchmark::ClobberMemory();
  }
}

// Sizes of about the same modules side by side: M4 (289) and version 1
// (441); R7x43 (301); R17x139 (2363) and version 7 (2025).
BENCHMARK_CAPTURE(Micro, M1_5digits, 1, 0, 5);
BENCHMARK_CAPTURE(Micro, M4L_35digits, 4, 0, 35);
BENCHMARK_CAPTURE(Model2, v1L_41digits, 1, 0, 41);
BENCHMARK_CAPTURE(Rmqr, R7x43M_12digits, 0, 0, 12);
BENCHMARK_CAPTURE(Rmqr, R17x139M_361digits, 31, 0, 361);
BENCHMARK_CAPTURE(Model2, v7L_370digits, 7, 0, 370);

} // namespace

BENCHMARK_MAIN();
