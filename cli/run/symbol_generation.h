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

// Applies the options and the data and learns whether every piece fits.
// Without a version in the options, takes the smallest in which every piece
// fits. Nothing is built or drawn here, and painting is left off: each
// output builds or draws the symbols when it is written (picture_output.h).
TGenerationResult GenerateSymbols(qr::TQRCode& code, const TCliOptions& options,
                                  const TSymbolData& data);

} // namespace qrcli
