// Per-version constants of QR Code Model 2, versions 1 to 40.
//
// Every stage of the encoder looks its geometry, capacities and block
// structure up here; nothing is computed on the fly while a symbol is made.
#pragma once

#include <array>
#include <cstdint>

#include "encoder_settings.h"

namespace qr {

// One kind of Reed-Solomon block: count x (c, k, r).
struct TBlockKind {
  std::int32_t BlockCount;
  std::int32_t BlockCodewords;     // c: data plus error correction
  std::int32_t BlockDataCodewords; // k
  std::int32_t Correctable;        // r (informative only)
};

// Capacity and block structure of one error correction level.
struct TLevelSpec {
  std::int32_t DataCodewords;
  std::array<std::int32_t, 4> MaxChars; // per mode index
  std::int32_t KindCount;               // 1 or 2
  std::array<TBlockKind, 2> Kinds;      // Kinds[0] holds the shorter blocks
};

struct TVersionSpec {
  std::int32_t Number;
  std::int32_t Side; // 17 + 4 x version
  std::int32_t TotalCodewords;
  std::int32_t RemainderBits;
  std::array<std::int32_t, 4> CountBits; // character count indicator length per mode
  std::array<TLevelSpec, 4> Levels;      // L, M, Q, H
  std::int32_t AlignCount;
  std::array<std::int32_t, 7> AlignPos; // alignment centres, ascending, 0 beyond AlignCount
};

inline constexpr int MaxSide = 177;

// Largest buffers any version and level needs.
inline constexpr int MaxDataCodewords = 2956;     // 40-L
inline constexpr int MaxEccCodewords = 2430;      // 40-H: 81 blocks of 30
inline constexpr int MaxTotalCodewords = 3706;    // version 40
inline constexpr int MaxBlockDataCodewords = 123; // largest block of the table

using TVersionSpecs = std::array<TVersionSpec, MaxVersion + 1>;

// All 41 entries: entry 0 all zeros, entries 1..40 from the standard's tables.
// One constant table for the program, read where it lies.
const TVersionSpecs& VersionSpecs();
// Copies that table into tables.
void BuildVersionTables(TVersionSpecs& tables);

} // namespace qr
