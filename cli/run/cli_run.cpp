/*
 * Turns command-line arguments into one run and its exit code. RunCli parses the options and hands
 * them to Run, which tests the modes in a fixed order: the first that applies takes the whole run,
 * and a plain symbol is made when none does. MakeSymbolsFromData is a second way in for data
 * already loaded. Both work inside WithCheckedOutput, so a failed write to standard output ends as
 * a message and an exit code.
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
#include "logo_input.h"
#include "memory_graphics_factory.h"
#include "payload_info.h"
#include "read/read_run.h"
#include "symbol_run.h"
#include "usage_text.h"

namespace qrcli {
namespace {

// The prefix of every message.
const std::string Program = std::string(ProgramName) + ": ";

int Report(std::ostream& err, const std::string& message) {
  err << Program << message << '\n';
  return exitBadInput;
}

// The logo is decoded once, before a batch or a symbol (see LoadLogo).
TCliOptions WithLogo(const TCliOptions& options) {
  // The options come in const, so the logo is loaded into a copy. Options that already hold a Logo
  // are not loaded a second time.
  TCliOptions loaded = options;
  if (loaded.LogoFile && !loaded.Logo)
    LoadLogo(loaded);
  return loaded;
}

int MakeSymbolsOnce(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                    std::ostream& err) {
  qr::TMemoryGraphicsFactory graphics;
  return MakeSymbols(WithLogo(options), data, graphics, out, {err, Program, ""});
}

// Every write to standard output is checked: a failed one throws, and ends in exit 2.
template <typename Body> int WithCheckedOutput(std::ostream& out, std::ostream& err, Body body) {
  const auto oldExceptions = out.exceptions();
  try {
    out.exceptions(std::ios::badbit);
    const int status = body();
    out.exceptions(oldExceptions);
    return status;
  } catch (const std::system_error& e) {
    // The error state goes first: exceptions() throws at once when the stream still has a bit set
    // that the restored mask names.
    out.clear();
    out.exceptions(oldExceptions);
    return Report(err, "cannot write standard output: " + e.code().message());
  }
}

int Run(const std::vector<std::string>& args, const TCliOptions& options, std::istream& in,
        std::ostream& out, std::ostream& err, bool outIsTerminal, bool errIsTerminal) {
  if (options.Help || options.ShowVersion) {
    out << (options.Help ? UsageText() : VersionText());
    // Flushed while exceptions are still on, so a write that fails only when the buffer is emptied
    // is caught too.
    out.flush();
    return exitMade;
  }
  // For every file the run writes: its outputs, a batch's files, --split's.
  const qr::TReplaceReadOnly forced(options.Force);
  if (options.WatchClipboard)
    return RunClipboardWatch(args, err);
  if (options.Read)
    return RunRead(options, in, out, err, outIsTerminal);
  if (options.Labels.ListWord)
    return ReportingErrors(err, Program, [&] { return RunLabelsList(options, out); });
  if (options.Labels.Active())
    return ReportingErrors(err, Program,
                           [&] { return RunLabels(options, in, err, errIsTerminal); });
  // WithLogo is called inside the lambda, so what LoadLogo throws passes through ReportingErrors
  // like the batch's own errors.
  if (options.BatchFile)
    return ReportingErrors(err, Program,
                           [&] { return RunBatch(WithLogo(options), in, err, errIsTerminal); });
  return ReportingErrors(err, Program, [&] {
    // LoadData is an argument, so it finishes before MakeSymbolsOnce starts: data that cannot be
    // loaded stops the run before the logo is decoded.
    const int status = MakeSymbolsOnce(options, LoadData(options, in), out, err);
    if (options.Info && !options.InputFile)
      WritePayloadInfo(err, MadeText(options));
    return status;
  });
}

} // namespace

int MakeSymbolsFromData(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                        std::ostream& err) {
  // The clipboard watch makes its symbols here, in a program of its own.
  const qr::TReplaceReadOnly forced(options.Force);
  // Terminal is not filled in here as RunCli does it, so the options must arrive with the style
  // the caller wants.
  return WithCheckedOutput(out, err, [&] {
    return ReportingErrors(err, Program, [&] { return MakeSymbolsOnce(options, data, out, err); });
  });
}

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
  // A style set in the options stays; only an unset one follows where the output goes.
  if (!options.Terminal)
    options.Terminal = outIsTerminal ? TTerminalStyle::Ansi : TTerminalStyle::Plain;
  return WithCheckedOutput(
      out, err, [&] { return Run(args, options, in, out, err, outIsTerminal, errIsTerminal); });
}

} // namespace qrcli
