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
#include "stage_benchmarks.h"

namespace {

void Register(const std::string& name, auto body, const qrbench::TBenchCase& c, auto... extra) {
  benchmark::RegisterBenchmark(name.c_str(), body, c, extra...)->Unit(benchmark::kMicrosecond);
}

// Ours once per available instruction set, then the peers.
void RegisterAll(const std::vector<qr::TInstructionSet>& sets) {
  for (const qrbench::TBenchCase& c : qrbench::BenchCases()) {
    for (qr::TInstructionSet set : sets) {
      Register(c.Name + "/" + qrbench::OursName(set), qrbench::BuildWithOurs, c, set);
    }
    Register(c.Name + "/" + qrbench::ValueApiName, qrbench::BuildWithValueApi, c);
    Register(c.Name + "/qrencode", qrbench::BuildWithQrencode, c);
    Register(c.Name + "/qrcodegen", qrbench::BuildWithQrcodegen, c);
  }
}

} // namespace

int main(int argc, char** argv) {
  // Defaults first: flags given on the command line come later and win.
  std::vector<char*> args = {argv[0]};
  std::string minTime = "--benchmark_min_time=0.2";
  args.push_back(minTime.data());
  for (int i = 1; i < argc; ++i)
    args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data()))
    return 1;

  const std::vector<qr::TInstructionSet> sets = qr::AvailableInstructionSets();
  RegisterAll(sets);
  qrbench::RegisterStageBenchmarks(sets);
  qrbench::TRatioReporter reporter(isatty(fileno(stdout)) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::vector<std::string> names;
  for (const qrbench::TBenchCase& c : qrbench::BenchCases())
    names.push_back(c.Name);
  reporter.PrintTable(names, sets);
  reporter.PrintValueApiTable(names);
  reporter.PrintStageTable(qrbench::StageCases(), sets, qrbench::StageNames());
  return 0;
}
