// The manual page and the bash completion of qrmaker-cli, made from the same
// table of options and the same prose as --help, so that they cannot drift.
#pragma once

#include <string>

namespace qrcli {

// roff source for man(1); dated by the program's version, not the clock.
std::string ManualPage();
// A bash completion script for qrmaker-cli.
std::string BashCompletion();

} // namespace qrcli
