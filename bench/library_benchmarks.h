// One benchmark body per library. Each checks once, outside the timed loop,
// that the library builds the case's symbol at the requested version, then
// times what a caller of that library does for every symbol.
#pragma once

#include <benchmark/benchmark.h>

#include "bench_cases.h"

namespace qrbench {

void BuildWithOurs(benchmark::State& state, const TBenchCase& c);
void BuildWithQrencode(benchmark::State& state, const TBenchCase& c);
void BuildWithQrcodegen(benchmark::State& state, const TBenchCase& c);

}  // namespace qrbench
