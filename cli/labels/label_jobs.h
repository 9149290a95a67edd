// The labels a --batch asks for, one at a time: each row's symbol made
// with the encoder's one call, its captions, and its copies.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_records.h"
#include "cli_options.h"
#include "qr_symbol.h"
#include "symbol_check.h"

namespace qrcli {

// A label's symbol as its modules: QR Code, Micro QR or rMQR.
struct TLabelSymbol {
  int Width = 0, Height = 0;
  int QuietZone = 4;               // modules of light the symbology asks for round it
  std::vector<unsigned char> Dark; // row by row, not 0: dark
};

struct TLabelJob {
  std::int64_t Line = 0;
  TLabelSymbol Symbol;
  std::u32string Above, Below; // captions above (or before) and below the symbol
  TExpectedSymbol Expected;    // what the symbol reads back as
};

// A row that gives no label: its line, the exit status and why.
using TLabelReport = std::function<void(std::int64_t line, int status, const std::string& why)>;

// The most labels one row may ask for.
inline constexpr int MaxCopies = 10000;

// Where the rows come from: a --batch's records, or the one TEXT of
// --labels-count. nullopt at the end.
using TLabelRows = std::function<std::optional<TBatchLine>()>;

// "{seq}" in a row's text and captions: the label's number in the run.
inline constexpr std::string_view CounterField = "{seq}";

class TLabelJobs {
public:
  TLabelJobs(TBatchRecordReader& records, const TCliOptions& options, TLabelReport report);
  TLabelJobs(TLabelRows rows, const TCliOptions& options, TLabelReport report);

  // The next label; the copies of a row come one after another, each with
  // the next number for {seq} (from --seq-start, --seq-width digits at
  // least). Rows that give none are reported and passed over. nullopt at
  // the end.
  std::optional<TLabelJob> Next();

private:
  std::optional<int> CopiesOf(const TBatchLine& record);
  std::optional<TLabelJob> JobOf(const TBatchLine& record, std::int64_t number);

  TLabelRows FRows;
  const TCliOptions& FOptions;
  TLabelReport FReport;
  std::optional<TBatchLine> FRecord;
  std::optional<TLabelJob> FCurrent; // the row's label, when it has no {seq}
  bool FCounted = false;             // the row's text or captions hold {seq}
  int FCopiesLeft = 0;
  std::int64_t FNumber;
};

// The text with each {seq} replaced by number, zero-padded to width digits.
std::string WithCounter(std::string text, std::int64_t number, int width);

} // namespace qrcli
