#include "symbol_run.h"

#include <memory>

#include "compact_options.h"
#include "compact_run.h"
#include "info_output.h"
#include "netpbm_output.h"
#include "pbm_text.h"
#include "picture_output.h"
#include "print_size.h"
#include "styled_symbol.h"
#include "symbol_check.h"
#include "symbol_generation.h"
#include "symbol_job.h"
#include "terminal_drawing.h"

namespace qrcli {
namespace {

// Line by line as the symbols are built, so that the text of any number of
// large symbols never has to fit in memory.
void WritePbm(std::ostream& out, TSymbolSet& symbols) {
  const qr::TPBMLineSink sink = [&out](std::string_view line) {
    out << line << '\n';
    return true;
  };
  if (!qr::WritePBMHead(symbols.Encoder->Mode(), symbols.Count(), symbols.SymbolWidth(), sink))
    return;
  const int pxmag = symbols.Job.Sheet.Layout.Pxmag;
  symbols.ForEachSymbol([&](std::int32_t, const qr::TModuleSource& modules) {
    return qr::WritePBMSymbol(modules, pxmag, sink);
  });
}

// A malformed escape makes the encoder take the text as it is; say so
// rather than encode something the user did not mean without a word.
void WarnOfDroppedEscapes(const TMessages& messages, const TCliOptions& options,
                          const TSymbolSet& symbols) {
  if (options.Binary && !symbols.Encoder->BinaryOperation()) {
    messages.Err << messages.Prefix
                 << "warning: the data has a malformed tilde escape; it is encoded as it is\n";
  }
}

void WriteInfoBlock(const TMessages& messages, const TCliOptions& options,
                    const TSymbolSet& symbols) {
  if (!options.Info)
    return;
  messages.Err << messages.InfoHead;
  WriteInfo(messages.Err, symbols);
  WriteLogoInfo(messages.Err, symbols);
  WritePrintSizeInfo(messages.Err, symbols, options);
}

// The check reads what was written (see CheckWrittenSymbols).
int CheckSymbols(const TMessages& messages, const TCliOptions& options, TSymbolSet& symbols,
                 const qr::TGraphic* picture) {
  // The outputs are out already: say so, or "check failed" reads as "nothing written".
  const auto notChecked = [&options](const std::exception& e) {
    const std::string written =
        options.OutputFile ? *options.OutputFile + " was" : "the symbols were";
    return EInputError(written + " written but not checked: " + e.what());
  };
  std::string difference;
  TPhotoFigures figures;
  try {
    difference = CheckWrittenSymbols(options, symbols, picture, &figures);
  } catch (const EInputError& e) {
    throw notChecked(e);
  } catch (const qrread::EReadError& e) {
    throw notChecked(e); // the reader module cannot be loaded, or a read failed
  }
  if (options.Info)
    WritePhotoCheckInfo(messages.Err, figures);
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
  TSymbolSet symbols{JobOf(options)};
  const TGenerationResult result = GenerateSymbols(symbols, options, data);
  WarnOfDroppedEscapes(messages, options, symbols);
  for (const std::string& warning : result.Warnings)
    messages.Err << messages.Prefix << "warning: " << warning << '\n';
  if (!result.Made) {
    if (result.Describable)
      WriteInfoBlock(messages, options, symbols);
    messages.Err << messages.Prefix << result.Failure << '\n';
    return exitNotMade;
  }
  std::unique_ptr<qr::TGraphic> picture;
  if (options.OutputFile && options.OutputFormat == qr::TFileFormat::Pbm)
    WriteNetpbmSymbols(symbols, options);
  else if (options.OutputFile)
    picture = WritePicture(symbols, options, graphics);
  if (options.Pbm)
    WritePbm(out, symbols);
  if (options.DrawsInTerminal())
    DrawInTerminal(out, symbols, options.Terminal.value_or(TTerminalStyle::Plain));
  out.flush();
  // The outputs built the symbols, so the mask applied is known.
  WriteInfoBlock(messages, options, symbols);
  return options.Check ? CheckSymbols(messages, options, symbols, picture.get()) : exitMade;
}

} // namespace qrcli
