// Runs the encoder the way its owner does for one symbol.
#pragma once

#include <string>

#include "qr_encoder.h"

namespace qrtest {

struct TSymbolSettings {
  int Version = 1;
  int Eclevel = 0;
  int Emode = -1;    // -1 automatic
  int Masktype = -1; // -1 by penalty
};

// Loads text as a single symbol and builds piece 1; false when it does not fit.
bool BuildSingle(qr::TQREncoder& e, const std::string& text, const TSymbolSettings& s);

// The longest prefix of text (never splitting a two-byte character) that
// BuildSingle accepts; the encoder is left holding that symbol.
std::string LongestFittingPrefix(qr::TQREncoder& e, const std::string& text,
                                 const TSymbolSettings& s);

} // namespace qrtest
