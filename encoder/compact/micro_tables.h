// Micro QR sizes M1 to M4: their modes, count lengths and codeword counts.
#pragma once

#include <array>
#include <cstdint>

#include "compact_stream.h"

namespace qr {

inline constexpr int MicroVersions = 4;

// One error correction level of a size; DataBits 0 where the size lacks it.
struct TMicroLevel {
  std::int32_t SymbolNumber;  // written in the format information
  std::int32_t DataBits;      // M1 and M3 end in a four-bit codeword
  std::int32_t DataCodewords; // the four-bit one counted as one
  std::int32_t EccCodewords;
};

struct TMicroVersion {
  std::int32_t Side; // 9 + 2 x version
  TCompactModes Modes;
  std::array<TMicroLevel, 3> Levels; // L (M1: error detection only), M, Q
};

// Entries 1..4; entry 0 is empty.
const std::array<TMicroVersion, MicroVersions + 1>& MicroVersionRows();

inline bool MicroHasLevel(int version, int eclevel) {
  return version >= 1 && version <= MicroVersions && eclevel >= 0 && eclevel <= 2 &&
         MicroVersionRows()[std::size_t(version)].Levels[std::size_t(eclevel)].DataBits > 0;
}

} // namespace qr
