// The lines of a batch on their way through the threads: handed out one at
// a time in file order, and their outcomes reported in that order whatever
// order they were made in.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "batch_line.h"
#include "batch_progress.h"
#include "batch_records.h"

namespace qrcli {

class TLineSource {
public:
  explicit TLineSource(TBatchRecordReader& reader) : FReader(reader) {}

  struct TItem {
    std::int64_t Sequence = 0; // 0 for the first line handed out
    TBatchLine Line;
    std::int64_t BytesConsumed = 0; // how far into the input this line reaches
  };

  // The next line; nullopt at the end of the input, after a read error and
  // after Stop.
  std::optional<TItem> Take();
  // No more lines for anyone: a thread has failed.
  void Stop();
  // The read error that ended the lines, if any; read once every thread has ended.
  const std::string& ReadError() const { return FReadError; }

private:
  TBatchRecordReader& FReader;
  std::mutex FLock;
  std::int64_t FNextSequence = 0;
  bool FEnded = false;
  std::string FReadError;
};

class TOrderedReport {
public:
  TOrderedReport(std::ostream& err, TBatchProgress& progress) : FErr(err), FProgress(progress) {}

  // Waits until the line is close enough to the first one not yet reported,
  // so that the outcomes waiting for their turn stay few.
  void WaitForTurn(std::int64_t sequence);
  // The line's outcome; reports it and every one after it that has come,
  // in order, and shows the progress.
  void Deliver(std::int64_t sequence, TLineOutcome outcome, std::int64_t bytesConsumed);
  // A thread failed with a line in hand: no one waits for that line any more.
  void Abandon();

  // The highest status reported.
  int Worst() const { return FWorst; }

private:
  struct TWaiting {
    TLineOutcome Outcome;
    std::int64_t BytesConsumed;
  };
  void Report(const TWaiting& done);

  std::ostream& FErr;
  TBatchProgress& FProgress;
  std::mutex FLock;
  std::condition_variable FRoom;
  std::map<std::int64_t, TWaiting> FWaiting;
  std::int64_t FNextToReport = 0;
  int FWorst = 0;
  bool FAbandoned = false;
};

} // namespace qrcli
