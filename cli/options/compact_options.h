// The options of Micro QR and rMQR symbols (--symbol micro|rmqr): which
// settings they take, checked once the command line is read.
#pragma once

#include <string>

#include "cli_options.h"

namespace qrcli {

// --symbol micro or rmqr.
bool IsCompactSymbol(const TCliOptions& options);

// -v's value: a Model 2 version number, or a size name kept for --symbol.
void StoreSymbolVersion(TCliOptions& options, const std::string& value);

// Throws EUsageError for a setting the symbology does not have (a Micro QR
// size with Model 2, level H for Micro QR, a series, a Model 2 picture
// setting, ...) and resolves -v's name into CompactVersion.
void CheckSymbology(TCliOptions& options);

// Data options into encoder options: the level (rMQR's default is M), the
// mode, mask and size.
qr::TCompactOptions CompactEncoderOptions(const TCliOptions& options);

} // namespace qrcli
