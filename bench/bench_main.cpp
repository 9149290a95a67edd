// Builds the same symbols with our encoder, libqrencode and qrcodegen side by
// side, then prints the ratios. A short minimum time per benchmark is the
// default so that `make bench` stays brief; command-line flags override it.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_cases.h"
#include "library_benchmarks.h"
#include "ratio_table.h"

namespace {

void RegisterAll() {
  using TBody = void (*)(benchmark::State&, const qrbench::TBenchCase&);
  const TBody bodies[] = {qrbench::BuildWithOurs, qrbench::BuildWithQrencode, qrbench::BuildWithQrcodegen};
  for (const qrbench::TBenchCase& c : qrbench::BenchCases()) {
    for (size_t lib = 0; lib < qrbench::Libraries.size(); ++lib) {
      const std::string name = c.Name + "/" + qrbench::Libraries[lib];
      benchmark::RegisterBenchmark(name.c_str(), bodies[lib], c)->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults first: flags given on the command line come later and win.
  std::vector<char*> args = {argv[0]};
  std::string minTime = "--benchmark_min_time=0.2";
  args.push_back(minTime.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  RegisterAll();
  qrbench::TRatioReporter reporter(isatty(fileno(stdout)) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::vector<std::string> names;
  for (const qrbench::TBenchCase& c : qrbench::BenchCases()) names.push_back(c.Name);
  reporter.PrintTable(names);
  return 0;
}
