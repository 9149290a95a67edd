// The --info lines: the settings and results of the last generation.
#pragma once

#include <ostream>

#include "symbol_set.h"

namespace qrcli {

// One "Name=value" line each for Symbol (qr), Version, Eclevel (L, M, Q or H), EmodeR,
// MasktypeR, Mode (single, connect or plus), Count, Parity, Len, Charset
// (sjis or utf8), Capacity and SymbolDisped (true or false).
void WriteInfo(std::ostream& out, const TSymbolSet& symbols);

} // namespace qrcli
