// One run of qrmaker-cli, on streams, so that tests can run it in-process.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli_options.h"
#include "data_input.h"

namespace qrcli {

// args excludes the program name. Returns the exit code (TExitCode).
// outIsTerminal: out is a terminal, so symbols are drawn with explicit colours
// unless --terminal plain is given. errIsTerminal: err is a terminal, so a
// long --batch shows its progress there.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, bool outIsTerminal = false, bool errIsTerminal = false);

} // namespace qrcli
