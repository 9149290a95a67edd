#include "symbol_generation.h"

#include "data_input.h"
#include "failure_reason.h"
#include "option_table.h"
#include "styled_symbol.h"

namespace qrcli {

TGenerationResult GenerateSymbols(qr::TQRCode& code, const TCliOptions& options,
                                  const TSymbolData& data) {
  // Each symbol is built once, by the output that shows it: the component
  // only divides the data and learns whether the pieces fit, so nothing is
  // drawn while the settings go in.
  code.SetSymbolEnabled(false);
  ApplySettings(code, options);
  code.SetVersion(options.Version.value_or(qr::MinVersion));
  code.SetCharset(data.Charset);
  code.SetCode(data.Bytes); // last, as it is what every other setting applies to
  CheckDataLength(code.Len());
  if (!code.Prepare() && !options.Version) {
    // The component never raises the version itself; the encoder finds the
    // smallest that holds every piece, or the reason names version 40.
    const int smallest = code.SmallestVersion();
    code.SetVersion(smallest != 0 ? smallest : qr::MaxVersion);
    code.Prepare();
  }
  if (code.SymbolDisped()) {
    std::string logoRefused = FitStyle(code, options);
    return {logoRefused.empty(), std::move(logoRefused)};
  }
  return {false, DescribeFailure(code, !options.Version)};
}

} // namespace qrcli
