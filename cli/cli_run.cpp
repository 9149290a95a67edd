#include "cli_run.h"

#include <exception>
#include <memory>

#include "cli_errors.h"
#include "cli_options.h"
#include "clipboard_watch.h"
#include "data_input.h"
#include "info_output.h"
#include "memory_graphics_factory.h"
#include "pbm_symbols.h"
#include "picture_output.h"
#include "symbol_generation.h"
#include "terminal_drawing.h"
#include "usage_text.h"

namespace qrcli {
namespace {

void WritePbm(std::ostream& out, qr::TQRCode& code) {
  for (const std::string& line : code.PBM())
    out << line << '\n';
}

// The terminal shows one cell per module whatever --pxmag, so the PBM text is
// read at one pixel per module: at --pxmag 10 it would be a hundred times larger.
void DrawSymbolsInTerminal(std::ostream& out, qr::TQRCode& code) {
  code.SetPxmag(1);
  DrawInTerminal(out, SymbolsFromPbm(code.PBM(), 1));
}

// A malformed escape makes the component take the text as it is; say so
// rather than encode something the user did not mean without a word.
void WarnOfDroppedEscapes(std::ostream& err, const TCliOptions& options, const qr::TQRCode& code) {
  if (options.Binary && !code.BinaryOperation()) {
    err << ProgramName
        << ": warning: the data has a malformed tilde escape; it is encoded as it is\n";
  }
}

int MakeSymbols(const TCliOptions& options, const std::string& data, std::ostream& out,
                std::ostream& err) {
  qr::TMemoryGraphicsFactory graphics;
  auto code = std::make_unique<qr::TQRCode>(graphics); // too large for the stack

  const TGenerationResult result = GenerateSymbols(*code, options, data);
  WarnOfDroppedEscapes(err, options, *code);
  if (options.Info)
    WriteInfo(err, *code);
  if (!result.Made) {
    err << ProgramName << ": " << result.Failure << '\n';
    return exitNotMade;
  }
  if (options.OutputFile)
    WritePicture(*code, options);
  if (options.Pbm)
    WritePbm(out, *code);
  if (options.DrawsInTerminal())
    DrawSymbolsInTerminal(out, *code);
  return exitMade;
}

// Reports as RunCli does; an error ends this run only.
template <typename Run> int Guarded(std::ostream& err, Run run) {
  try {
    return run();
  } catch (const EInputError& e) {
    err << ProgramName << ": " << e.what() << '\n';
    return exitBadInput;
  } catch (const std::exception& e) {
    // Not expected from any input; still a message and a status rather than an abort.
    err << ProgramName << ": internal error: " << e.what() << '\n';
    return exitBadInput;
  }
}

} // namespace

int MakeSymbolsFromData(const TCliOptions& options, const std::string& data, std::ostream& out,
                        std::ostream& err) {
  return Guarded(err, [&] { return MakeSymbols(options, data, out, err); });
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
  TCliOptions options;
  try {
    options = ParseOptions(args);
  } catch (const EUsageError& e) {
    err << ProgramName << ": " << e.what() << "\nTry '" << ProgramName
        << " --help' for more information.\n";
    return exitBadInput;
  }
  if (options.Help) {
    out << UsageText();
    return exitMade;
  }
  if (options.ShowVersion) {
    out << VersionText();
    return exitMade;
  }
  if (options.WatchClipboard)
    return RunClipboardWatch(args, err);
  return Guarded(err, [&] { return MakeSymbols(options, LoadData(options, in), out, err); });
}

} // namespace qrcli
