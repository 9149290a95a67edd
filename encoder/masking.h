// The masked symbol: the mask chosen by penalty (or fixed), applied to the
// data modules, and the format and version information placed.
#pragma once

#include <array>
#include <cstdint>

#include "encoder_settings.h"
#include "module_matrix.h"
#include "symbol_layout.h"

namespace qr {

// The mask pattern with the lowest penalty for the placed data of the
// layout's version, scored before the format and version information exist;
// ties keep the lower pattern. scores gets the penalty of every pattern.
int ChooseMask(const TSymbolLayout& layout, const TModuleMatrix& matrix, TInstructionSet set,
               std::array<std::int32_t, 8>& scores);

// The dark plane's free modules become the data modules under mask
// pattern (0..7); the function modules keep their colour.
void ApplyMask(int pattern, int side, TModuleMatrix& matrix);

// The penalty of the dark plane as it stands, over its side.
std::int32_t PenaltyScore(const TBitPlane& dark, int side, TInstructionSet set);

// Darkens the format information of level and mask (both copies), the
// always-dark module, and from version 7 on the version information (both
// copies); returns the format code written.
std::int32_t PlaceFormatAndVersionInfo(std::int32_t version, std::int32_t eclevel, int mask,
                                       TBitPlane& dark);

} // namespace qr
