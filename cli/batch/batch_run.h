// qrmaker-cli --batch FILE: one set of symbols per line of FILE, each line
// in a file of its own, the lines made in parallel on every core.
//
// What the run gives does not depend on the number of threads: each line
// is made by an encoder of its own, into a file named by its line number
// only, and the messages go out in line order.
#pragma once

#include <istream>
#include <ostream>

#include "cli_options.h"

namespace qrcli {

// The threads a batch uses unless --jobs says: one per core.
int DefaultJobs();

// Makes every line of options.BatchFile ("-": standardInput). Messages, in
// line order, and the progress line (only when errIsTerminal) go to err.
// Returns the highest exit code of any line (0 when every line was made);
// a file that cannot be read to its end counts as exitBadInput, the lines
// before the failure still made.
int RunBatch(const TCliOptions& options, std::istream& standardInput, std::ostream& err,
             bool errIsTerminal);

} // namespace qrcli
