/*
 * Wraps one run in its logo loading, its own graphics factory and, for the reporting variant, two
 * layers of error handling.
 */
#include "symbols_from_data.h"

#include "file_replacement.h"
#include "logo_input.h"
#include "memory_graphics_factory.h"
#include "symbol_run.h"

namespace qrcli {

TCliOptions WithLogo(const TCliOptions& options) {
  TCliOptions loaded = options;
  // A logo that is already loaded is kept, so calling this again does not decode it twice.
  if (loaded.LogoFile && !loaded.Logo)
    LoadLogo(loaded);
  return loaded;
}

int MakeSymbolsOnce(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                    std::ostream& err) {
  qr::TMemoryGraphicsFactory graphics;
  return MakeSymbols(WithLogo(options), data, graphics, out, {err, ProgramPrefix, ""});
}

int MakeSymbolsFromData(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                        std::ostream& err) {
  const qr::TReplaceReadOnly forced(options.Force);
  // The output check must be the outer layer: ReportingErrors passes write errors on, and this
  // turns them into a message and a status.
  return WithCheckedOutput(out, err, [&] {
    return ReportingErrors(err, ProgramPrefix,
                           [&] { return MakeSymbolsOnce(options, data, out, err); });
  });
}

} // namespace qrcli
