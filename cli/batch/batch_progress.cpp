/*
 * Redraws one status line in place: a carriage return goes back to its start and spaces cover what
 * was longer. Update and Clear share FShownWidth, the widest text since the last Clear, which
 * tells both how much to blank.
 */
#include "batch_progress.h"

#include <algorithm>
#include <string>

#include "usage_text.h"

namespace qrcli {
namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

} // namespace

// FLastDrawn starts one interval back, so the first Update passes the interval test even without a
// quiet start.
TBatchProgress::TBatchProgress(std::ostream& err, bool enabled,
                               std::optional<std::int64_t> inputSize,
                               std::chrono::milliseconds quietStart)
    : FErr(err), FEnabled(enabled), FInputSize(inputSize), FQuietStart(quietStart),
      FStart(TClock::now()), FLastDrawn(FStart - RedrawInterval) {}

void TBatchProgress::Update(std::int64_t linesDone, std::int64_t bytesDone) {
  if (!FEnabled)
    return;
  const TClock::time_point now = TClock::now();
  if (now - FStart < FQuietStart || now - FLastDrawn < RedrawInterval)
    return;
  FLastDrawn = now;
  std::string text = std::string(ProgramName) + ": " + std::to_string(linesDone) + " lines done";
  // An empty input would divide by zero; 450 of 1000 bytes gives 45%.
  if (FInputSize && *FInputSize > 0)
    text += ", " + std::to_string(std::min<std::int64_t>(100, bytesDone * 100 / *FInputSize)) + "%";
  // Spaces cover the end of a longer line drawn before.
  const std::size_t width = text.size();
  if (width < FShownWidth)
    text += std::string(FShownWidth - width, ' ');
  FErr << '\r' << text << std::flush;
  FShownWidth = std::max(FShownWidth, width);
}

void TBatchProgress::Clear() {
  if (FShownWidth == 0)
    return;
  FErr << '\r' << std::string(FShownWidth, ' ') << '\r' << std::flush;
  FShownWidth = 0;
}

} // namespace qrcli
