// Collects the timings while the console reporter prints them, then prints
// one row per case and instruction set with each library's time and how many
// times faster ours is than each peer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "instruction_set.h"

namespace qrbench {

// Benchmark names are "<case>/<library>"; ours is named by its instruction set.
inline std::string OursName(qr::TInstructionSet set) {
  return std::string("ours-") + qr::InstructionSetName(set);
}
inline constexpr const char* ValueApiName = "ours-one-call";

class TRatioReporter : public benchmark::ConsoleReporter {
public:
  explicit TRatioReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints the table for the given cases and instruction sets to stdout.
  void PrintTable(const std::vector<std::string>& cases,
                  const std::vector<qr::TInstructionSet>& sets) const;

  // Prints the one-call encoder's time beside the encoder's own path on the
  // widest instruction set, one row per case.
  void PrintValueApiTable(const std::vector<std::string>& cases) const;

  // Prints our time per stage, one table per set, one row per stage case.
  void PrintStageTable(const std::vector<std::string>& cases,
                       const std::vector<qr::TInstructionSet>& sets,
                       const std::vector<std::string>& stages) const;

private:
  void PrintStageTableOf(qr::TInstructionSet set, const std::vector<std::string>& cases,
                         const std::vector<std::string>& stages) const;
  // CPU microseconds per symbol of each run, by benchmark name.
  std::map<std::string, std::vector<double>> FMicroseconds;
  double Median(const std::string& name) const; // -1 when there is none
};

} // namespace qrbench
