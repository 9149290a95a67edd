// The labels a --batch asks for, one at a time: each row's symbol made
// with the encoder's one call, its captions, and its copies.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "batch_records.h"
#include "cli_options.h"
#include "qr_symbol.h"
#include "symbol_check.h"

namespace qrcli {

struct TLabelJob {
  std::int64_t Line = 0;
  qr::TSymbol Symbol;
  std::u32string Above, Below; // captions above (or before) and below the symbol
  TExpectedSymbol Expected;    // what the symbol reads back as
};

// A row that gives no label: its line, the exit status and why.
using TLabelReport = std::function<void(std::int64_t line, int status, const std::string& why)>;

// The most labels one row may ask for.
inline constexpr int MaxCopies = 10000;

class TLabelJobs {
public:
  TLabelJobs(TBatchRecordReader& records, const TCliOptions& options, TLabelReport report);

  // The next label; the copies of a row come one after another. Rows that
  // give none are reported and passed over. nullopt at the end.
  std::optional<TLabelJob> Next();

private:
  std::optional<TLabelJob> JobOf(const TBatchLine& record);

  TBatchRecordReader& FRecords;
  const TCliOptions& FOptions;
  TLabelReport FReport;
  std::optional<TLabelJob> FCurrent;
  int FCopiesLeft = 0;
};

} // namespace qrcli
