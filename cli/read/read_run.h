// qrmaker-cli --read IMAGE...: every QR Code symbol in the pictures, and the
// data they give back: a single symbol's bytes, or a structured append
// series joined in order whatever order its pieces were found in.
#pragma once

#include <istream>
#include <ostream>

#include "cli_options.h"

namespace qrcli {

// The exit code: 0 when every record is whole, 2 for a picture that cannot
// be read, 3 when a series has pieces missing or in conflict, its parity
// does not match, or a picture holds no symbol. outIsTerminal: the data is
// shown as text, its control characters escaped unless --raw; errIsTerminal:
// --info's lines are escaped too.
int RunRead(const TCliOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
            bool outIsTerminal, bool errIsTerminal);

} // namespace qrcli
