/*
 * Takes one command line from its arguments to an exit code. RunCli parses the arguments, settles
 * the terminal style and hands over to Run, which does one kind of work: the first matching option
 * in its chain wins, and making symbols once is what remains. A usage error found in parsing ends
 * the run before any of that starts.
 */
#include "cli_run.h"

#include <memory>
#include <system_error>

#include "batch_run.h"
#include "cli_errors.h"
#include "cli_options.h"
#include "clipboard_watch.h"
#include "data_input.h"
#include "file_replacement.h"
#include "label_run.h"
#include "payload_info.h"
#include "read_run.h"
#include "symbol_run.h"
#include "symbols_from_data.h"
#include "usage_text.h"

namespace qrcli {
namespace {

int Run(const std::vector<std::string>& args, const TCliOptions& options, std::istream& in,
        std::ostream& out, std::ostream& err, bool outIsTerminal, bool errIsTerminal) {
  if (options.Help || options.ShowVersion) {
    // With both options given, the help text wins.
    out << (options.Help ? UsageText() : VersionText());
    out.flush();
    return exitMade;
  }
  // For every file the run writes: its outputs, a batch's files, --split's.
  const qr::TReplaceReadOnly forced(options.Force);
  // The watch is handed the arguments as typed, not the parsed options.
  if (options.WatchClipboard)
    return RunClipboardWatch(args, err);
  if (options.Read)
    return RunRead(options, in, out, err, outIsTerminal, errIsTerminal);
  if (options.Labels.ListWord)
    return ReportingErrors(err, ProgramPrefix, [&] { return RunLabelsList(options, out, err); });
  if (options.Labels.Active())
    return ReportingErrors(err, ProgramPrefix,
                           [&] { return RunLabels(options, in, err, errIsTerminal); });
  if (options.BatchFile)
    return ReportingErrors(err, ProgramPrefix,
                           [&] { return RunBatch(WithLogo(options), in, err, errIsTerminal); });
  return ReportingErrors(err, ProgramPrefix, [&] {
    const int status = MakeSymbolsOnce(options, LoadData(options, in), out, err);
    // Comes after the symbols are made. MadeText gives only TEXT or a payload, so a run with
    // --input has no text to describe here.
    if (options.Info && !options.InputFile)
      WritePayloadInfo(err, MadeText(options));
    return status;
  });
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, bool outIsTerminal, bool errIsTerminal) {
  TCliOptions options;
  try {
    options = ParseOptions(args);
  } catch (const EUsageError& e) {
    err << ProgramName << ": " << e.what() << "\nTry '" << ProgramName
        << " --help' for more information.\n";
    return exitBadInput;
  }
  // A style already chosen is kept; otherwise Ansi is used only when out is a terminal.
  if (!options.Terminal)
    options.Terminal = outIsTerminal ? TTerminalStyle::Ansi : TTerminalStyle::Plain;
  return WithCheckedOutput(
      out, err, [&] { return Run(args, options, in, out, err, outIsTerminal, errIsTerminal); });
}

} // namespace qrcli
