#include "batch_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "atomic_file.h"
#include "batch_input.h"
#include "batch_order.h"
#include "batch_progress.h"
#include "batch_records.h"
#include "batch_text.h"
#include "cli_errors.h"
#include "font_engine.h"
#include "memory_graphics_factory.h"
#include "output_names.h"
#include "sjis.h"
#include "usage_text.h"

namespace qrcli {
namespace {

// One thread: its own fonts and graphics, lines until there are none.
void Work(const TCliOptions& options, TLineSource& source, TOrderedReport& report) {
  const std::unique_ptr<qr::TFontEngine> fonts = qr::TFontEngine::ForSystemFonts();
  qr::TMemoryGraphicsFactory graphics(*fonts);
  while (std::optional<TLineSource::TItem> item = source.Take()) {
    report.WaitForTurn(item->Sequence);
    report.Deliver(item->Sequence, MakeBatchLine(options, item->Line, graphics),
                   item->BytesConsumed);
  }
}

// The threads of a batch. A line's own failures are in its outcome; what
// escapes a thread (no memory for its fonts, say) stops the batch and is
// thrown again once every thread has ended.
class TWorkers {
public:
  TWorkers(const TCliOptions& options, TLineSource& source, TOrderedReport& report)
      : FOptions(options), FSource(source), FReport(report) {}

  void Run(int count) {
    {
      std::vector<std::jthread> threads;
      for (int i = 0; i < count; ++i) {
        try {
          threads.emplace_back([this] { Guarded(); });
        } catch (const std::system_error&) {
          break; // the system gives no more threads; those started do the work
        }
      }
      if (threads.empty())
        Guarded();
    }
    if (FFailure)
      std::rethrow_exception(FFailure);
  }

private:
  void Guarded() {
    try {
      Work(FOptions, FSource, FReport);
    } catch (...) {
      const std::lock_guard lock(FLock);
      if (!FFailure)
        FFailure = std::current_exception();
      FSource.Stop();
      FReport.Abandon();
    }
  }

  const TCliOptions& FOptions;
  TLineSource& FSource;
  TOrderedReport& FReport;
  std::mutex FLock;
  std::exception_ptr FFailure;
};

// The folder of the --output pattern, made when it is missing and its
// parent exists: one level, so that a mistyped path does not grow a tree.
void MakeFolder(const std::string& pattern) {
  const std::string folder = FolderOfPattern(pattern);
  if (IsFolder(folder))
    return;
  const std::string parent = FolderOfPattern(folder);
  if (!IsFolder(parent)) {
    throw EInputError("the folder '" + folder + "' of the --output pattern does not exist, nor " +
                      "its parent '" + parent + "' (only the last folder is made)");
  }
  if (mkdir(folder.c_str(), 0777) != 0 && !IsFolder(folder)) {
    throw EInputError("cannot make the folder '" + folder +
                      "' of the --output pattern: " + std::strerror(errno));
  }
}

} // namespace

int DefaultJobs() {
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

int RunBatch(const TCliOptions& options, std::istream& standardInput, std::ostream& err,
             bool errIsTerminal) {
  const std::int64_t limit = BatchLineLimit(options.Binary);
  const std::optional<qr::TCharset> encoding =
      EncodingOfFile(*options.BatchFile, standardInput, limit);
  TBatchReader lines(*options.BatchFile, standardInput, limit);
  MakeFolder(*options.OutputFile); // once the lines can be read
  TBatchRecordReader records(lines, encoding, options.BatchFormat.value_or(TBatchFormat::Lines),
                             *options.OutputFile, options.BatchPayload);
  TLineSource source(records);
  TBatchProgress progress(err, errIsTerminal, lines.Size());
  TOrderedReport report(err, progress);
  // New files reach the disk together at the end rather than one by one.
  qr::TDeferredSync deferredSync;
  const qr::TConvertersLoaded converters; // every line converts its text
  try {
    TWorkers(options, source, report).Run(options.Jobs.value_or(DefaultJobs()));
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  int worst = report.Worst();
  if (!source.ReadError().empty()) {
    err << ProgramName << ": " << source.ReadError() << '\n';
    worst = std::max(worst, int(exitBadInput));
  }
  try {
    deferredSync.Finish(); // files made but not on disk are not made
  } catch (const std::runtime_error& e) {
    err << ProgramName << ": " << e.what() << '\n';
    worst = std::max(worst, int(exitBadInput));
  }
  return worst;
}

} // namespace qrcli
