#include "symbol_generation.h"

#include "failure_reason.h"
#include "symbol_setup.h"

namespace qrcli {

TGenerationResult GenerateSymbols(qr::TQRCode& code, const TCliOptions& options,
                                  const std::string& data) {
  // Off while the settings go in, so that turning it on regenerates once.
  code.SetSymbolEnabled(false);
  ApplySettings(code, options);
  code.SetVersion(options.Version.value_or(qr::MinVersion));
  // Builds each symbol without drawing it: the version search only needs to
  // know whether every piece is made, and the picture is drawn once at the end.
  code.SetSymbolDebug(true);
  code.SetCode(data); // last, as it is what every other setting applies to
  code.SetSymbolEnabled(true);

  if (!options.Version) {
    // The component never raises the version itself.
    for (int v = qr::MinVersion + 1; !code.SymbolDisped() && v <= qr::MaxVersion; ++v)
      code.SetVersion(v);
  }
  if (code.SymbolDisped())
    return {true, ""};
  return {false, DescribeFailure(code, !options.Version)};
}

} // namespace qrcli
