// One run of qrmaker-cli, on streams, so that tests can run it in-process.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace qrcli {

// args excludes the program name. Returns the exit code (TExitCode).
// outIsTerminal: out is a terminal, so symbols are drawn with explicit colours
// unless --terminal plain is given.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, bool outIsTerminal = false);

} // namespace qrcli
