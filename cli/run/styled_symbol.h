// Styles and logos on the symbols of a run: the colours checked, the logo's
// size chosen and the smallest symbol found whose every Reed-Solomon block
// keeps half of what it corrects.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli_options.h"
#include "symbol_set.h"

namespace qrcli {

// What fitting a run's style found.
struct TStyleFit {
  std::string Refused;               // why the logo cannot be placed; empty when it can
  std::vector<std::string> Warnings; // colours near the floor, a logo that raises the version
  // Whether the symbols describe one that was or could be made (for
  // --info): a refused logo leaves them at the closest symbol that takes a
  // logo, at the largest size it takes, or at none.
  bool Describable = true;
};

// For a run whose pieces fit: throws EInputError for colours that readers
// cannot tell apart (every symbol, plain or styled); with a logo, sizes it
// (unless --logo-size, the largest the symbol it gets takes, at most
// DefaultLogoPercent) and moves the symbols to the smallest symbol, of every
// version and level from the one asked, whose every Reed-Solomon block keeps
// half of what it corrects (of one size, the higher level).
TStyleFit FitStyleAndColours(TSymbolSet& symbols, const TCliOptions& options);

// FitStyleAndColours without its warnings: why the logo cannot be placed,
// naming the largest --logo-size that would fit; empty when it can.
std::string FitStyle(TSymbolSet& symbols, const TCliOptions& options);

// The --info lines of a logo: LogoSize (percent of the width), LogoModules
// (percent of the modules cleared), LogoWorstBlock (codewords under the
// logo / errors corrected, of the block that loses the largest share),
// LogoBlockUse (that share) and LogoMarginLeft (errors it still corrects).
void WriteLogoInfo(std::ostream& out, const TSymbolSet& symbols);

} // namespace qrcli
