// Collects the timings while the console reporter prints them, then prints
// one row per case with each library's time and our ratios to the peers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace qrbench {

// Benchmark names are "<case>/<library>".
inline const std::vector<std::string> Libraries = {"ours", "qrencode", "qrcodegen"};

class TRatioReporter : public benchmark::ConsoleReporter {
public:
  explicit TRatioReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints the table for the given cases to stdout.
  void PrintTable(const std::vector<std::string>& cases) const;

private:
  // CPU microseconds per symbol of each run, by benchmark name.
  std::map<std::string, std::vector<double>> FMicroseconds;
  double Median(const std::string& name) const;  // -1 when there is none
};

}  // namespace qrbench
