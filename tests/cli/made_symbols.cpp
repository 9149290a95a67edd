/*
 * Takes arguments through parsing, job and data to generation in one call, handing back the symbol
 * set itself.
 */
#include "made_symbols.h"

#include <stdexcept>

#include "cli_options.h"
#include "data_input.h"
#include "symbol_generation.h"
#include "symbol_job.h"

namespace qrclitest {

qrcli::TSymbolSet MadeSymbols(const std::vector<std::string>& args) {
  const qrcli::TCliOptions options = qrcli::ParseOptions(args);
  qrcli::TSymbolSet symbols{qrcli::JobOf(options)};
  // Arguments without TEXT are encoded as an empty string here.
  const qrcli::TSymbolData data =
      qrcli::TextData(options.Text.value_or(""), options.Charset, "TEXT");
  // Generation works on the set in place, so Made must be checked before it is returned.
  const qrcli::TGenerationResult result = qrcli::GenerateSymbols(symbols, options, data);
  if (!result.Made)
    throw std::runtime_error("not made: " + result.Failure);
  return symbols;
}

} // namespace qrclitest
