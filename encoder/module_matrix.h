// The module matrix: the function patterns of a version and the codewords
// placed in the zigzag, from the version's layout (symbol_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "bit_plane.h"
#include "symbol_layout.h"
#include "version_tables.h"

namespace qr {

// A symbol's modules as three bit planes: the data bit (before masking), the
// dark bit and the function bit of every module. Each build sets the lines
// of its side; before the first build they hold nothing.
struct TModuleMatrix {
  TBitPlane Data;
  TBitPlane Dark;
  TBitPlane Function;
};

// Room the placement works in: the codewords as a bit stream, and the bits
// of every column pair in walk order.
struct TPlacementWork {
  std::array<std::uint64_t, MaxTotalCodewords / 8 + 2> StreamWords;
  std::array<std::uint64_t, MaxPairs * PairWords + 1> WalkWords;
};

// The layout of version, rebuilt into layout only when it holds another version.
const TSymbolLayout& LayoutFor(std::int32_t version, TSymbolLayout& layout);

// The function patterns of the layout's version, dark where they are dark;
// no data yet.
void PlaceFunctionPatterns(const TSymbolLayout& layout, TModuleMatrix& matrix);

// The version's codewords (its total, then eight zero bytes) into the data
// plane along the zigzag; the modules no codeword reaches (the remainder
// bits) stay light.
void PlaceCodewords(const TSymbolLayout& layout, std::span<const std::uint8_t> codewords,
                    TPlacementWork& work, TBitPlane& data);

} // namespace qr
