// The program's name every message starts with, the exit codes scripts
// rely on, and the errors that end a run with code 2.
#pragma once

#include <stdexcept>

namespace qrcli {

inline constexpr const char* ProgramName = "qrmaker-cli";

enum TExitCode : int {
  exitMade = 0,        // every symbol was made
  exitNotMade = 1,     // the data does not fit, or a fixed mode cannot represent it
  exitBadInput = 2,    // usage, input or output error
  exitCheckFailed = 3, // --check: a symbol did not read back exactly as made
};

// A command line that cannot be run; the message is followed by a hint to --help.
class EUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Data, text or files that cannot be used: unreadable input, text with no
// Shift_JIS form, a picture that cannot be written.
class EInputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace qrcli
