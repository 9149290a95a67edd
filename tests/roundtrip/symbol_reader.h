// Reads a finished symbol back through zxing-cpp, as a scanner would see it.
#pragma once

#include <string>

#include "qr_encoder.h"

namespace qrtest {

// What the decoder got out of one symbol.
struct TDecoded {
  bool Valid = false;
  std::string Error;        // zxing's message when not valid
  std::string Bytes;        // the content bytes, no character set conversion
  std::string EcLevel;      // "L", "M", "Q" or "H"
  int SequenceIndex = -1;   // 0-based position in a structured append series, else -1
  int SequenceSize = -1;    // pieces in the series, else -1
  std::string SequenceId;   // for QR Code the parity, as decimal text
};

// Draws the encoder's current matrix with a quiet zone of 4 modules and
// decodes it.
TDecoded DecodeSymbol(const qr::TQREncoder& e);

// "L", "M", "Q" or "H" for an error correction level index.
std::string LevelName(int eclevel);

}  // namespace qrtest
