#include "symbol_run.h"

#include <memory>

#include "compact_options.h"
#include "compact_run.h"
#include "info_output.h"
#include "netpbm_output.h"
#include "picture_output.h"
#include "print_size.h"
#include "styled_symbol.h"
#include "symbol_check.h"
#include "symbol_generation.h"
#include "terminal_drawing.h"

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
void WarnOfDroppedEscapes(const TMessages& messages, const TCliOptions& options,
                          const qr::TQRCode& code) {
  if (options.Binary && !code.BinaryOperation()) {
    messages.Err << messages.Prefix
                 << "warning: the data has a malformed tilde escape; it is encoded as it is\n";
  }
}

void WriteInfoBlock(const TMessages& messages, const TCliOptions& options,
                    const qr::TQRCode& code) {
  if (!options.Info)
    return;
  messages.Err << messages.InfoHead;
  WriteInfo(messages.Err, code);
  WriteLogoInfo(messages.Err, code);
  WritePrintSizeInfo(messages.Err, code, options);
}

// The check reads what was written (see CheckWrittenSymbols).
int CheckSymbols(const TMessages& messages, const TCliOptions& options, qr::TQRCode& code) {
  // The outputs are out already: say so, or "check failed" reads as "nothing written".
  const auto notChecked = [&options](const std::exception& e) {
    const std::string written =
        options.OutputFile ? *options.OutputFile + " was" : "the symbols were";
    return EInputError(written + " written but not checked: " + e.what());
  };
  std::string difference;
  try {
    difference = CheckWrittenSymbols(options, code);
  } catch (const EInputError& e) {
    throw notChecked(e);
  } catch (const qrread::EReadError& e) {
    throw notChecked(e); // the reader module cannot be loaded, or a read failed
  }
  if (difference.empty())
    return exitMade;
  messages.Err << messages.Prefix << "check failed: " << difference << '\n';
  return exitCheckFailed;
}

} // namespace

int MakeSymbols(const TCliOptions& options, const TSymbolData& data, qr::TGraphicsFactory& graphics,
                std::ostream& out, const TMessages& messages) {
  if (IsCompactSymbol(options))
    return MakeCompactSymbol(options, data, out, messages);
  const auto code = std::make_unique<qr::TQRCode>(graphics); // too large for the stack
  const TGenerationResult result = GenerateSymbols(*code, options, data);
  WarnOfDroppedEscapes(messages, options, *code);
  if (!result.Made) {
    WriteInfoBlock(messages, options, *code);
    messages.Err << messages.Prefix << result.Failure << '\n';
    return exitNotMade;
  }
  if (options.OutputFile && options.OutputFormat == qr::TFileFormat::Pbm)
    WriteNetpbmSymbols(*code, options);
  else if (options.OutputFile)
    WritePicture(*code, options);
  if (options.Pbm)
    WritePbm(out, *code);
  if (options.DrawsInTerminal())
    DrawInTerminal(out, *code, options.Terminal.value_or(TTerminalStyle::Plain));
  out.flush();
  // The outputs built the symbols, so the mask applied is known.
  WriteInfoBlock(messages, options, *code);
  return options.Check ? CheckSymbols(messages, options, *code) : exitMade;
}

} // namespace qrcli
