// Reads QR Code symbols out of grey images through zxing-cpp, as a scanner would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qrtest {

// What the decoder got out of one image.
struct TDecoded {
  bool Valid = false;
  std::string Error;      // zxing's message when not valid
  std::string Bytes;      // the content bytes, no character set conversion
  std::string Text;       // the content as UTF-8, decoded by the ECI or the reader's guess
  bool HasEci = false;    // an ECI header named the character set
  std::string EcLevel;    // "L", "M", "Q" or "H"
  int SequenceIndex = -1; // 0-based position in a structured append series, else -1
  int SequenceSize = -1;  // pieces in the series, else -1
  std::string SequenceId; // for QR Code the parity, as decimal text
};

// An 8-bit grey image, rows top to bottom.
struct TGreyImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
};

// pure: the image holds one axis-aligned symbol and nothing else (fast path).
// micro: read Micro QR symbols instead of Model 2 ones.
TDecoded DecodeGrey(const TGreyImage& image, bool pure, bool micro = false);

} // namespace qrtest
