/*
 * Hands the lines to the threads one at a time and puts their outcomes back into file order. Take
 * gives each line a sequence number, by which WaitForTurn limits how far ahead a thread may run
 * and Deliver holds back outcomes that come early. A number never delivered blocks all later
 * reports; Abandon then frees the waiting threads.
 */
#include "batch_order.h"

#include <algorithm>

#include "cli_errors.h"

namespace qrcli {
namespace {

// How far the threads may run ahead of the first line not yet reported.
constexpr std::int64_t MaxLinesAhead = 4096;

} // namespace

std::optional<TLineSource::TItem> TLineSource::Take() {
  const std::lock_guard lock(FLock);
  if (FEnded)
    return std::nullopt;
  try {
    std::optional<TBatchLine> line = FReader.Next();
    if (line)
      return TItem{FNextSequence++, std::move(*line), FReader.BytesConsumed()};
  } catch (const EInputError& e) {
    // Kept rather than thrown, so a read error ends the lines just as the end of the input does.
    FReadError = e.what();
  }
  FEnded = true;
  return std::nullopt;
}

void TLineSource::Stop() {
  const std::lock_guard lock(FLock);
  FEnded = true;
}

void TOrderedReport::WaitForTurn(std::int64_t sequence) {
  std::unique_lock lock(FLock);
  FRoom.wait(lock, [&] { return FAbandoned || sequence < FNextToReport + MaxLinesAhead; });
}

void TOrderedReport::Deliver(std::int64_t sequence, TLineOutcome outcome,
                             std::int64_t bytesConsumed) {
  {
    const std::lock_guard lock(FLock);
    FWaiting.emplace(sequence, TWaiting{std::move(outcome), bytesConsumed});
    // With 2 next and 3 and 5 waiting, delivering 2 reports 2 and 3; 5 stays until 4 comes.
    for (auto it = FWaiting.begin(); it != FWaiting.end() && it->first == FNextToReport;
         it = FWaiting.erase(it)) {
      Report(it->second);
      ++FNextToReport;
    }
  }
  FRoom.notify_all();
}

void TOrderedReport::Abandon() {
  {
    const std::lock_guard lock(FLock);
    FAbandoned = true;
  }
  FRoom.notify_all();
}

void TOrderedReport::Report(const TWaiting& done) {
  if (!done.Outcome.Messages.empty()) {
    FProgress.Clear();
    FErr << done.Outcome.Messages << std::flush;
  }
  FWorst = std::max(FWorst, done.Outcome.Status);
  // Deliver raises FNextToReport only after this call, so the 1 counts the line just reported.
  FProgress.Update(FNextToReport + 1, done.BytesConsumed);
}

} // namespace qrcli
