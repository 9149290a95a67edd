// rMQR (rectangular Micro QR) sizes R7x43 to R17x139: geometry, count
// lengths and Reed-Solomon blocks at levels M and H.
#pragma once

#include <array>
#include <cstdint>

#include "compact_stream.h"

namespace qr {

inline constexpr int RmqrSizes = 32;
inline constexpr int RmqrLevelM = 0, RmqrLevelH = 1;

// The blocks of one level: BlockCount blocks with EccPerBlock error
// correction codewords each, the data spread over them as evenly as it goes,
// the longer blocks last.
struct TRmqrLevel {
  std::int32_t DataCodewords;
  std::int32_t BlockCount;
  std::int32_t EccPerBlock;
};

struct TRmqrShape {
  std::int32_t Height;
  std::int32_t Width;
  std::int32_t TotalCodewords;
  std::int32_t RemainderBits;
  std::array<std::int32_t, 4> AlignColumns; // alignment pattern centres, 0 past the last
  std::array<std::int32_t, 4> CountBits;    // per mode index
  std::array<TRmqrLevel, 2> Levels;         // M, H
};

// Sizes 0..31 in the order of their version indicator: by height, then width.
const std::array<TRmqrShape, RmqrSizes>& RmqrShapes();

// The modes of size s: three-bit indicators and its count lengths.
TCompactModes RmqrModes(int size);

} // namespace qr
