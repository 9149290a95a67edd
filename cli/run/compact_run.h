// Making one Micro QR or rMQR symbol from the command line: the symbol,
// every output the options name (drawn with its own 2-module quiet zone),
// --info and --check.
#pragma once

#include <ostream>

#include "cli_options.h"
#include "data_input.h"
#include "symbol_run.h"
#include "terminal_drawing.h"

namespace qrcli {

// The symbol's modules with its quiet zone; true is dark.
TModuleGrid CompactGrid(const qr::TCompactSymbol& symbol);

// As MakeSymbols, for --symbol micro or rmqr. Returns the exit code.
int MakeCompactSymbol(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                      const TMessages& messages);

} // namespace qrcli
