/*
 * Gathers the CPU time of each benchmark run while the console output goes on as usual, then
 * prints tables of medians. ReportRuns files microseconds under the benchmark's name; the table
 * methods build the same names again from case, library, set and stage and look them up through
 * Median. The names used here must therefore match the registered ones, and the tables make sense
 * only after the runs have been reported. A name without timings gives -1, which a table shows as
 * "-" or takes as a reason to leave the row out.
 */
#include "ratio_table.h"

#include <algorithm>
#include <cstdio>

#include "bench_cases.h"

namespace qrbench {
namespace {

// The time comes in the unit the benchmark was registered with, so 2500 ns gives 2.5 and 3 ms
// gives 3000. Seconds take the default branch.
double ToMicroseconds(double t, benchmark::TimeUnit unit) {
  switch (unit) {
  case benchmark::kNanosecond:
    return t / 1e3;
  case benchmark::kMicrosecond:
    return t;
  case benchmark::kMillisecond:
    return t * 1e3;
  default:
    return t * 1e6;
  }
}

// Small times keep two decimals: 9.5 gives "9.50" and 12.34 gives "12.3". A negative time means no
// timing; the format is then a bare "-" and printf ignores the extra argument.
std::string Cell(double us) {
  char buf[32];
  std::snprintf(buf, sizeof buf, us < 0 ? "-" : us < 10 ? "%.2f" : "%.1f", us);
  return buf;
}

// How many times faster ours is.
std::string Speedup(double ours, double peer) {
  // The test on ours also keeps the division from a zero divisor. With ours at 20 and the peer at
  // 50 the cell reads "2.5x"; below "1.0x" the peer is the faster one.
  char buf[32];
  std::snprintf(buf, sizeof buf, ours <= 0 || peer < 0 ? "-" : "%.1fx", peer / ours);
  return buf;
}

} // namespace

void TRatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& r : runs) {
    // Aggregate rows (mean, median, deviation) would otherwise count as further samples, and a run
    // that failed has no time worth keeping.
    if (r.run_type != Run::RT_Iteration || r.error_occurred)
      continue;
    // function_name leaves out suffixes such as the repetition count, so all repetitions of a
    // benchmark gather under the name it was registered with.
    FMicroseconds[r.run_name.function_name].push_back(
        ToMicroseconds(r.GetAdjustedCPUTime(), r.time_unit));
  }
}

double TRatioReporter::Median(const std::string& name) const {
  const auto it = FMicroseconds.find(name);
  if (it == FMicroseconds.end() || it->second.empty())
    return -1;
  // nth_element reorders what it works on, so it gets a copy and the stored times stay as they
  // were.
  std::vector<double> v = it->second;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
  return v[v.size() / 2];
}

void TRatioReporter::PrintTable(const std::vector<std::string>& cases,
                                const std::vector<qr::TInstructionSet>& sets) const {
  std::printf("\nCPU time per symbol (median of repetitions), %d inputs in turn per case\n",
              InputsPerCase);
  std::printf("Instruction sets here:");
  for (qr::TInstructionSet set : qr::AvailableInstructionSets())
    std::printf(" %s", qr::InstructionSetName(set));
  std::printf("; chosen at run time: %s\n", qr::InstructionSetName(qr::BestInstructionSet()));
  // Widths count bytes, and "µ" takes two.
  std::printf("%-16s | %-8s | %10s | %13s | %14s | %11s | %11s\n", "case", "ours on", "ours µs",
              "qrencode µs", "qrcodegen µs", "vs qrencode", "vs qrcodegen");
  for (const std::string& c : cases) {
    const double qrencode = Median(c + "/qrencode");
    const double qrcodegen = Median(c + "/qrcodegen");
    for (qr::TInstructionSet set : sets) {
      const double ours = Median(c + "/" + OursName(set));
      if (ours < 0)
        continue; // filtered out
      // The µs columns are one narrower than in the header, where "µ" takes an extra byte. The
      // last is 12 wide because "vs qrcodegen" overflows the 11 given to it there.
      std::printf("%-16s | %-8s | %9s | %12s | %13s | %11s | %12s\n", c.c_str(),
                  qr::InstructionSetName(set), Cell(ours).c_str(), Cell(qrencode).c_str(),
                  Cell(qrcodegen).c_str(), Speedup(ours, qrencode).c_str(),
                  Speedup(ours, qrcodegen).c_str());
    }
  }
}

void TRatioReporter::PrintValueApiTable(const std::vector<std::string>& cases) const {
  std::printf("\nThe one-call encoder (qr::EncodeBytes, a symbol value returned) beside the "
              "encoder's own path on %s\n",
              qr::InstructionSetName(qr::BestInstructionSet()));
  std::printf("%-16s | %12s | %15s | %10s\n", "case", "encoder µs", "one call µs", "one / own");
  for (const std::string& c : cases) {
    const double own = Median(c + "/" + OursName(qr::BestInstructionSet()));
    const double api = Median(c + "/" + ValueApiName);
    if (own <= 0 || api < 0)
      continue;
    // This ratio is a cost, not a speedup: 20 µs for the encoder's own path and 21 µs for the one
    // call print 1.050.
    std::printf("%-16s | %11s | %14s | %10.3f\n", c.c_str(), Cell(own).c_str(), Cell(api).c_str(),
                api / own);
  }
}

void TRatioReporter::PrintStageTable(const std::vector<std::string>& cases,
                                     const std::vector<qr::TInstructionSet>& sets,
                                     const std::vector<std::string>& stages) const {
  for (qr::TInstructionSet set : sets)
    PrintStageTableOf(set, cases, stages);
}

void TRatioReporter::PrintStageTableOf(qr::TInstructionSet set,
                                       const std::vector<std::string>& cases,
                                       const std::vector<std::string>& stages) const {
  const char* name = qr::InstructionSetName(set);
  std::printf("\nOur CPU time per stage on %s%s, µs (median of repetitions)\n%-14s", name,
              set == qr::BestInstructionSet() ? " (chosen here)" : "", "case");
  for (const std::string& s : stages)
    std::printf(" | %12s", s.c_str());
  std::printf(" | %8s\n", "sum");
  for (const std::string& c : cases) {
    const std::string prefix = "stages/" + c + "/" + name + "/";
    // The first stage stands for the whole row, so stages must not be empty.
    if (Median(prefix + stages.front()) < 0)
      continue; // filtered out
    std::printf("%-14s", c.c_str());
    double sum = 0;
    for (const std::string& s : stages) {
      const double us = Median(prefix + s);
      // A stage without a timing shows "-" and adds nothing, so the sum covers just the stages
      // that were timed. It is a sum of medians, not the median of whole symbols.
      sum += us < 0 ? 0 : us;
      std::printf(" | %12s", Cell(us).c_str());
    }
    std::printf(" | %8s\n", Cell(sum).c_str());
  }
}

} // namespace qrbench
