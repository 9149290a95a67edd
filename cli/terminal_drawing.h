// Drawing symbols as text, so that they can be scanned from a terminal.
#pragma once

#include <ostream>
#include <vector>

#include "qrcode.h"

namespace qrcli {

// Rows of modules, quiet zone included; true is dark.
using TModuleGrid = std::vector<std::vector<bool>>;

// The symbol in the encoder's module matrix, with its quiet zone of 4 modules.
TModuleGrid SymbolGrid(const qr::TQREncoder& encoder);

// Two module rows per line in Unicode half blocks, dark in the terminal's
// text colour.
void DrawSymbol(std::ostream& out, const TModuleGrid& grid);

// Every symbol of the component's last division, built one after the other;
// a blank line between symbols.
void DrawInTerminal(std::ostream& out, qr::TQRCode& code);

} // namespace qrcli
