#include "cli_run.h"

#include <exception>
#include <memory>
#include <system_error>

#include "batch_run.h"
#include "cli_errors.h"
#include "cli_options.h"
#include "clipboard_watch.h"
#include "data_input.h"
#include "info_output.h"
#include "memory_graphics_factory.h"
#include "netpbm_output.h"
#include "picture_output.h"
#include "symbol_check.h"
#include "symbol_generation.h"
#include "terminal_drawing.h"
#include "usage_text.h"

namespace qrcli {
namespace {

// Line by line as the symbols are built, so that the text of any number of
// large symbols never has to fit in memory.
void WritePbm(std::ostream& out, qr::TQRCode& code) {
  code.WritePBM([&out](std::string_view line) {
    out << line << '\n';
    return true;
  });
}

// A malformed escape makes the component take the text as it is; say so
// rather than encode something the user did not mean without a word.
void WarnOfDroppedEscapes(std::ostream& err, const TCliOptions& options, const qr::TQRCode& code) {
  if (options.Binary && !code.BinaryOperation()) {
    err << ProgramName
        << ": warning: the data has a malformed tilde escape; it is encoded as it is\n";
  }
}

// The check reads what was written (see CheckWrittenSymbols).
int CheckSymbols(const TCliOptions& options, qr::TQRCode& code, std::ostream& err) {
  const std::string difference = CheckWrittenSymbols(options, code);
  if (difference.empty())
    return exitMade;
  err << ProgramName << ": check failed: " << difference << '\n';
  return exitCheckFailed;
}

int MakeSymbols(const TCliOptions& options, const std::string& data, std::ostream& out,
                std::ostream& err) {
  qr::TMemoryGraphicsFactory graphics;
  auto code = std::make_unique<qr::TQRCode>(graphics); // too large for the stack

  const TGenerationResult result = GenerateSymbols(*code, options, data);
  WarnOfDroppedEscapes(err, options, *code);
  if (!result.Made) {
    if (options.Info)
      WriteInfo(err, *code);
    err << ProgramName << ": " << result.Failure << '\n';
    return exitNotMade;
  }
  if (options.OutputFile && options.OutputFormat == TPictureFormat::Pbm)
    WriteNetpbmSymbols(*code, options);
  else if (options.OutputFile)
    WritePicture(*code, options);
  if (options.Pbm)
    WritePbm(out, *code);
  if (options.DrawsInTerminal())
    DrawInTerminal(out, *code, options.Terminal.value_or(TTerminalStyle::Plain));
  out.flush();
  if (options.Info)
    WriteInfo(err, *code); // the outputs built the symbols, so the mask applied is known
  return options.Check ? CheckSymbols(options, *code, err) : exitMade;
}

int Report(std::ostream& err, const std::string& message) {
  err << ProgramName << ": " << message << '\n';
  return exitBadInput;
}

// Runs make; every error that input can cause ends with a message and exit 2.
template <typename Make> int ReportingErrors(std::ostream& err, Make make) {
  try {
    return make();
  } catch (const EInputError& e) {
    return Report(err, e.what());
  } catch (const qr::EQRSheetSizeError& e) {
    return Report(err, e.what());
  } catch (const std::system_error&) {
    throw; // a write error (std::ios_base::failure is one too), reported by WithCheckedOutput
  } catch (const std::bad_alloc&) {
    return Report(err, "out of memory");
  } catch (const std::length_error& e) {
    return Report(err, e.what()); // a bitmap larger than the platform makes
  } catch (const std::exception& e) {
    // Not expected from any input; still a message and a status rather than an abort.
    return Report(err, std::string("internal error: ") + e.what());
  }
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
    out.clear();
    out.exceptions(oldExceptions);
    return Report(err, "cannot write standard output: " + e.code().message());
  }
}

int Run(const std::vector<std::string>& args, const TCliOptions& options, std::istream& in,
        std::ostream& out, std::ostream& err, bool errIsTerminal) {
  if (options.Help || options.ShowVersion) {
    out << (options.Help ? UsageText() : VersionText());
    out.flush();
    return exitMade;
  }
  if (options.WatchClipboard)
    return RunClipboardWatch(args, err);
  if (options.BatchFile)
    return ReportingErrors(err, [&] { return RunBatch(options, in, err, errIsTerminal); });
  return ReportingErrors(err,
                         [&] { return MakeSymbols(options, LoadData(options, in), out, err); });
}

} // namespace

int MakeSymbolsFromData(const TCliOptions& options, const std::string& data, std::ostream& out,
                        std::ostream& err) {
  return WithCheckedOutput(out, err, [&] {
    return ReportingErrors(err, [&] { return MakeSymbols(options, data, out, err); });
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
  if (!options.Terminal)
    options.Terminal = outIsTerminal ? TTerminalStyle::Ansi : TTerminalStyle::Plain;
  return WithCheckedOutput(out, err,
                           [&] { return Run(args, options, in, out, err, errIsTerminal); });
}

} // namespace qrcli
