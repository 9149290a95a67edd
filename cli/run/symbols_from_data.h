// The symbols of one text, made and put out as the parsed options say, with
// every error reported: the single run and the clipboard watch's copied
// texts come here (a batch reports per line, see batch_line.h).
#pragma once

#include <ios>
#include <ostream>
#include <string>
#include <system_error>

#include "cli_errors.h"
#include "cli_options.h"
#include "data_input.h"

namespace qrcli {

// The prefix of every message of a run.
inline const std::string ProgramPrefix = std::string(ProgramName) + ": ";

// The logo is decoded once, before a batch or a symbol (see LoadLogo).
TCliOptions WithLogo(const TCliOptions& options);

// The symbols of data, with the logo loaded; errors of input are thrown
// (see ReportingErrors). Returns the exit code.
int MakeSymbolsOnce(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                    std::ostream& err);

// The same with errors reported on err as a run reports them, any file
// replaced as --force says and standard output checked. The clipboard
// watch runs this for each copied text.
int MakeSymbolsFromData(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                        std::ostream& err);

// Runs body with every write to out checked: a failed one throws, and ends
// in a message on err and exit 2.
template <typename Body> int WithCheckedOutput(std::ostream& out, std::ostream& err, Body body) {
  const auto oldExceptions = out.exceptions();
  try {
    out.exceptions(std::ios::badbit);
    const int status = body();
    out.exceptions(oldExceptions);
    return status;
  } catch (const std::system_error& e) {
    out.clear();
    out.exceptions(oldExceptions);
    err << ProgramPrefix << "cannot write standard output: " << e.code().message() << '\n';
    return exitBadInput;
  }
}

} // namespace qrcli
