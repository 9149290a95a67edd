// Styles and logos on the symbols of a run: the colours checked, the logo's
// size chosen and the level and version raised until every Reed-Solomon
// block keeps half of what it corrects.
#pragma once

#include <ostream>
#include <string>

#include "cli_options.h"
#include "symbol_set.h"

namespace qrcli {

// For a styled run whose pieces fit: throws EInputError for colours that
// readers cannot tell apart; with a logo, sizes it (the largest that fits,
// at most DefaultLogoPercent, unless --logo-size) and moves the symbols
// to the first level and version it fits. Returns why the logo cannot be
// placed, naming the largest --logo-size that would fit; empty when it can.
std::string FitStyle(TSymbolSet& symbols, const TCliOptions& options);

// The --info lines of a logo: LogoSize (percent of the width), LogoModules
// (percent of the modules cleared), LogoWorstBlock (codewords under the
// logo / errors corrected, of the block that loses the largest share),
// LogoBlockUse (that share) and LogoMarginLeft (errors it still corrects).
void WriteLogoInfo(std::ostream& out, const TSymbolSet& symbols);

} // namespace qrcli
