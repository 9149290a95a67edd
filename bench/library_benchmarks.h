// One benchmark body per library. Each checks once, outside the timed loop,
// that the library builds every input of the case at the requested version,
// then times what a caller of that library does for every symbol, taking the
// case's inputs in turn.
#pragma once

#include <benchmark/benchmark.h>

#include "bench_cases.h"
#include "instruction_set.h"

namespace qrbench {

void BuildWithOurs(benchmark::State& state, const TBenchCase& c, qr::TInstructionSet set);
// The same symbols through the one-call encoder (qr::EncodeBytes).
void BuildWithValueApi(benchmark::State& state, const TBenchCase& c);
void BuildWithQrencode(benchmark::State& state, const TBenchCase& c);
void BuildWithQrcodegen(benchmark::State& state, const TBenchCase& c);

} // namespace qrbench
