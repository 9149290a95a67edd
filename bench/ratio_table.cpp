#include "ratio_table.h"

#include <algorithm>
#include <cstdio>

namespace qrbench {
namespace {

double ToMicroseconds(double t, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return t / 1e3;
    case benchmark::kMicrosecond: return t;
    case benchmark::kMillisecond: return t * 1e3;
    default: return t * 1e6;
  }
}

std::string Cell(double us) {
  char buf[32];
  std::snprintf(buf, sizeof buf, us < 0 ? "-" : "%.1f", us);
  return buf;
}

std::string Ratio(double ours, double peer) {
  char buf[32];
  std::snprintf(buf, sizeof buf, ours < 0 || peer <= 0 ? "-" : "%.2f", ours / peer);
  return buf;
}

}  // namespace

void TRatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& r : runs) {
    if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
    FMicroseconds[r.run_name.function_name].push_back(ToMicroseconds(r.GetAdjustedCPUTime(), r.time_unit));
  }
}

double TRatioReporter::Median(const std::string& name) const {
  const auto it = FMicroseconds.find(name);
  if (it == FMicroseconds.end() || it->second.empty()) return -1;
  std::vector<double> v = it->second;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void TRatioReporter::PrintTable(const std::vector<std::string>& cases) const {
  std::printf("\nCPU time per symbol (median of repetitions)\n");
  // Widths count bytes, and "µ" takes two.
  std::printf("%-16s | %10s | %13s | %14s | %14s | %15s\n", "case", "ours µs", "qrencode µs", "qrcodegen µs",
              "ours/qrencode", "ours/qrcodegen");
  for (const std::string& c : cases) {
    const double ours = Median(c + "/ours");
    const double qrencode = Median(c + "/qrencode");
    const double qrcodegen = Median(c + "/qrcodegen");
    if (ours < 0 && qrencode < 0 && qrcodegen < 0) continue;  // filtered out
    std::printf("%-16s | %9s | %12s | %13s | %14s | %15s\n", c.c_str(), Cell(ours).c_str(), Cell(qrencode).c_str(),
                Cell(qrcodegen).c_str(), Ratio(ours, qrencode).c_str(), Ratio(ours, qrcodegen).c_str());
  }
}

}  // namespace qrbench
