// qrmaker-cli --labels / --labels-grid: a --batch printed onto label
// sheets, written as one PDF (or a picture a page) as the pages are made,
// and sent to a printer with --print. --labels-list lists the sheets.
#pragma once

#include <istream>
#include <ostream>

#include "cli_options.h"

namespace qrcli {

// Returns the highest exit status of any row (0 when every label was
// made); nothing is written when the sheet, the batch file or the output
// cannot be used (EInputError).
int RunLabels(const TCliOptions& options, std::istream& standardInput, std::ostream& err,
              bool errIsTerminal);

// --labels-list: the sheets on out; the user's templates left out, each with
// its file, line and why, on err.
int RunLabelsList(const TCliOptions& options, std::ostream& out, std::ostream& err);

} // namespace qrcli
