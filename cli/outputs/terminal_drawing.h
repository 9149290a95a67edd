// Drawing symbols as text, so that they can be scanned from a terminal.
#pragma once

#include <ostream>
#include <vector>

#include "cli_options.h"
#include "qr_encoder.h"
#include "symbol_drawing.h"
#include "symbol_set.h"

namespace qrcli {

// Rows of modules, quiet zone included; true is dark.
using TModuleGrid = std::vector<std::vector<bool>>;

// The symbol in the encoder's module matrix, or of modules, with its quiet
// zone of 4 modules.
TModuleGrid SymbolGrid(const qr::TQREncoder& encoder);
TModuleGrid SymbolGrid(const qr::TModuleSource& modules);

// Two module rows per line in Unicode half blocks, dark in the terminal's
// text colour.
void DrawSymbol(std::ostream& out, const TModuleGrid& grid);

// Two module rows per line, each cell an upper half block whose foreground
// is the upper module and whose background the lower one, in explicit
// colours: dark black, light white. Scans on light and dark terminals alike.
void DrawSymbolInColour(std::ostream& out, const TModuleGrid& grid);

// Every symbol of the set, built one after the other; a blank line between
// symbols.
void DrawInTerminal(std::ostream& out, TSymbolSet& symbols,
                    TTerminalStyle style = TTerminalStyle::Plain);

} // namespace qrcli
