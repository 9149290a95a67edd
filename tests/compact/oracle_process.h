// Runs another QR implementation as a test oracle and reads the module
// matrix it prints, row by row as '0' and '1'.
#pragma once

#include <string>
#include <vector>

#include "compact_symbol.h"

namespace qrtest {

using TRows = std::vector<std::string>;

// Whether a program is on the PATH.
bool HaveProgram(const std::string& name);

// zint --dump for barcode (97 Micro QR, 145 rMQR) with the extra options;
// data is UTF-8. The hexadecimal rows cut to width modules.
TRows ZintRows(int barcode, const std::string& options, const std::string& utf8, int width);

// Our symbol as the same rows.
TRows SymbolRows(const qr::TCompactSymbol& symbol);

} // namespace qrtest
