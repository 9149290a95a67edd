// One line of a --batch run: its symbols made and written to its own file.
#pragma once

#include <string>

#include "batch_input.h"
#include "cli_options.h"
#include "graphics.h"

namespace qrcli {

struct TLineOutcome {
  int Status = 0;       // the exit code a run of this line alone would give
  std::string Messages; // for standard error; each message names the line
};

// Makes the line's symbols as a run with the line as TEXT would, and writes
// them to the file whose name options.OutputFile (the name pattern) gives
// for the line's number. graphics draws the pictures; one per thread. Any
// failure the line, its data or its file can cause is in the outcome, not
// thrown.
TLineOutcome MakeBatchLine(const TCliOptions& options, const TBatchLine& line,
                           qr::TGraphicsFactory& graphics);

} // namespace qrcli
