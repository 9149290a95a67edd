// Data of one mode only, so that every encoder writes it as one segment.
#pragma once

#include <string>

namespace qrtest {

struct TModeSample {
  int Mode;
  const char* Name;
  // n characters for our encoder (Kanji as Shift_JIS) and as UTF-8 for the oracles.
  std::string (*Bytes)(int n);
  std::string (*Utf8)(int n);
};

// Numeric, alphanumeric (no digits), byte (lower case letters), Kanji.
extern const TModeSample ModeSamples[4];

} // namespace qrtest
