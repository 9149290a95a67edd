#include "batch_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "atomic_file.h"
#include "batch_input.h"
#include "batch_line.h"
#include "batch_progress.h"
#include "cli_errors.h"
#include "font_engine.h"
#include "memory_graphics_factory.h"
#include "output_names.h"
#include "usage_text.h"

namespace qrcli {
namespace {

// How far the threads may run ahead of the first line not yet reported, so
// that the messages waiting for their turn stay few.
constexpr std::int64_t MaxLinesAhead = 4096;

// The lines, handed out one at a time to whichever thread asks.
class TLineSource {
public:
  explicit TLineSource(TBatchReader& reader) : FReader(reader) {}

  struct TItem {
    std::int64_t Sequence = 0; // 0 for the first line handed out
    TBatchLine Line;
    std::int64_t BytesConsumed = 0; // how far into the input this line reaches
  };

  // No more lines for anyone: a thread has failed.
  void Stop() {
    const std::lock_guard lock(FLock);
    FEnded = true;
  }

  // nullopt at the end of the input, after a read error and after Stop.
  std::optional<TItem> Take() {
    const std::lock_guard lock(FLock);
    if (FEnded)
      return std::nullopt;
    try {
      std::optional<TBatchLine> line = FReader.Next();
      if (line)
        return TItem{FNextSequence++, std::move(*line), FReader.BytesConsumed()};
    } catch (const EInputError& e) {
      FReadError = e.what();
    }
    FEnded = true;
    return std::nullopt;
  }

  // Read by the main thread once every worker has ended.
  const std::string& ReadError() const { return FReadError; }

private:
  TBatchReader& FReader;
  std::mutex FLock;
  std::int64_t FNextSequence = 0;
  bool FEnded = false;
  std::string FReadError;
};

// The outcomes of the lines, reported in line order whatever order they
// were made in.
class TOrderedReport {
public:
  TOrderedReport(std::ostream& err, TBatchProgress& progress) : FErr(err), FProgress(progress) {}

  // Waits until the line is close enough to the first one not yet reported.
  void WaitForTurn(std::int64_t sequence) {
    std::unique_lock lock(FLock);
    FRoom.wait(lock, [&] { return FAbandoned || sequence < FNextToReport + MaxLinesAhead; });
  }

  // A thread failed with a line in hand: no one waits for that line any more.
  void Abandon() {
    {
      const std::lock_guard lock(FLock);
      FAbandoned = true;
    }
    FRoom.notify_all();
  }

  void Deliver(std::int64_t sequence, TLineOutcome outcome, std::int64_t bytesConsumed) {
    {
      const std::lock_guard lock(FLock);
      FWaiting.emplace(sequence, TWaiting{std::move(outcome), bytesConsumed});
      for (auto it = FWaiting.begin(); it != FWaiting.end() && it->first == FNextToReport;
           it = FWaiting.erase(it)) {
        Report(it->second);
        ++FNextToReport;
      }
    }
    FRoom.notify_all();
  }

  int Worst() const { return FWorst; }

private:
  struct TWaiting {
    TLineOutcome Outcome;
    std::int64_t BytesConsumed;
  };

  void Report(const TWaiting& done) {
    if (!done.Outcome.Messages.empty()) {
      FProgress.Clear();
      FErr << done.Outcome.Messages << std::flush;
    }
    FWorst = std::max(FWorst, done.Outcome.Status);
    FProgress.Update(FNextToReport + 1, done.BytesConsumed);
  }

  std::ostream& FErr;
  TBatchProgress& FProgress;
  std::mutex FLock;
  std::condition_variable FRoom;
  std::map<std::int64_t, TWaiting> FWaiting;
  std::int64_t FNextToReport = 0;
  int FWorst = exitMade;
  bool FAbandoned = false;
};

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

void CheckFolderExists(const std::string& pattern) {
  const std::string folder = FolderOfPattern(pattern);
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    throw EInputError("the folder '" + folder + "' of the --output pattern does not exist");
}

} // namespace

int DefaultJobs() {
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

void CheckBatch(TCliOptions& o) {
  if (o.Text)
    throw EUsageError("give either TEXT or --batch, not both");
  if (o.InputFile)
    throw EUsageError("give either --input or --batch, not both");
  if (o.WatchClipboard)
    throw EUsageError("give either --watch-clipboard or --batch, not both");
  if (o.Pbm || !o.OutputFile) {
    throw EUsageError("--batch writes a file for each line: give --output with {n} in the file "
                      "name (as in label-{n}.png) or a folder, and no --pbm");
  }
  o.OutputFile = BatchNamePattern(*o.OutputFile);
  o.OutputFormat = FormatOfName(*o.OutputFile);
}

int RunBatch(const TCliOptions& options, std::istream& standardInput, std::ostream& err,
             bool errIsTerminal) {
  CheckFolderExists(*options.OutputFile);
  TBatchReader reader(*options.BatchFile, standardInput, BatchLineLimit(options.Binary));
  TLineSource source(reader);
  TBatchProgress progress(err, errIsTerminal, reader.Size());
  TOrderedReport report(err, progress);
  // New files reach the disk together at the end rather than one by one.
  const qr::TDeferredSync deferredSync;
  try {
    TWorkers(options, source, report).Run(options.Jobs.value_or(DefaultJobs()));
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  if (!source.ReadError().empty()) {
    err << ProgramName << ": " << source.ReadError() << '\n';
    return exitBadInput;
  }
  return report.Worst();
}

} // namespace qrcli
