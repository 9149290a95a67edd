// Builds the symbols: settings and data in, every piece made or the reason why not.
#pragma once

#include <string>

#include "cli_options.h"
#include "data_input.h"
#include "qrcode.h"

namespace qrcli {

struct TGenerationResult {
  bool Made = false;   // every piece was made
  std::string Failure; // why not, naming the piece
};

// Applies the options and the data and builds every piece.
// Without a version in the options, tries versions upward from 1 and keeps
// the first in which every piece is made. Only the symbols are built; the
// picture is drawn later, when one is wanted (see picture_output.h).
TGenerationResult GenerateSymbols(qr::TQRCode& code, const TCliOptions& options,
                                  const TSymbolData& data);

} // namespace qrcli
