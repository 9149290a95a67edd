#include "symbol_generation.h"

#include "data_input.h"
#include "failure_reason.h"
#include "paint_pause.h"
#include "symbol_setup.h"

namespace qrcli {

TGenerationResult GenerateSymbols(qr::TQRCode& code, const TCliOptions& options,
                                  const TSymbolData& data) {
  // Only learns whether every piece fits: the version search needs no more,
  // and each symbol is then built once, by the output that shows it.
  const qr::TFitOnly fitOnly(code);
  {
    qr::TPaintPause pause(code); // the settings go in without a regeneration each
    ApplySettings(code, options);
    code.SetVersion(options.Version.value_or(qr::MinVersion));
    code.SetCharset(data.Charset);
    code.SetCode(data.Bytes); // last, as it is what every other setting applies to
    CheckDataLength(code.Len());
    pause.Resume(); // divides the data and builds every piece once
  }

  if (!options.Version && !code.SymbolDisped()) {
    // The component never raises the version itself. The division does not
    // depend on the version, so the pieces are only tried, not built, until
    // a version holds them all.
    int v = qr::MinVersion + 1;
    while (v < qr::MaxVersion && !code.AllPiecesFit(v))
      ++v;
    code.SetVersion(v);
  }
  if (code.SymbolDisped())
    return {true, ""};
  return {false, DescribeFailure(code, !options.Version)};
}

} // namespace qrcli
