// The progress line of a long --batch run on a terminal:
// "qrmaker-cli: 1234 lines done, 45%", redrawn in place and cleared at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

namespace qrcli {

class TBatchProgress {
public:
  // enabled: err is a terminal (a file or a pipe never gets the line).
  // inputSize: the batch file's size, when known, for the share done.
  // quietStart: how long a batch runs before it shows the line; a short
  // batch never does.
  TBatchProgress(std::ostream& err, bool enabled, std::optional<std::int64_t> inputSize,
                 std::chrono::milliseconds quietStart = std::chrono::seconds(1));

  // Lines done and how far into the input they reach. Drawn only after the
  // quiet start, and then at most ten times a second.
  void Update(std::int64_t linesDone, std::int64_t bytesDone);
  // Removes the line, before a message and at the end.
  void Clear();

private:
  using TClock = std::chrono::steady_clock;
  std::ostream& FErr;
  bool FEnabled;
  std::optional<std::int64_t> FInputSize;
  std::chrono::milliseconds FQuietStart;
  TClock::time_point FStart;
  TClock::time_point FLastDrawn;
  std::size_t FShownWidth = 0; // characters of the line on screen, 0 when none
};

} // namespace qrcli
