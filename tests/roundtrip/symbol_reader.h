// Reads a finished symbol back through zxing-cpp, as a scanner would see it.
#pragma once

#include <string>

#include "qr_encoder.h"
#include "zxing_reader.h"

namespace qrtest {

// Draws the encoder's current matrix with a quiet zone of 4 modules and
// decodes it.
TDecoded DecodeSymbol(const qr::TQREncoder& e);

// "L", "M", "Q" or "H" for an error correction level index.
std::string LevelName(int eclevel);

} // namespace qrtest
