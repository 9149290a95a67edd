// Blocks with their correction: the data codewords of a level divided into
// Reed-Solomon blocks, each block's error correction codewords, and the
// blocks interleaved into the codeword sequence the matrix takes.
#pragma once

#include <cstdint>
#include <span>

#include "encoder_settings.h"
#include "version_tables.h"

namespace qr {

// The error correction codewords of every block of data (the level's data
// codewords, block after block, shorter blocks first) into ecc, block after
// block: the level's error correction codewords in all.
void AddErrorCorrection(const TLevelSpec& level, std::span<const std::uint8_t> data,
                        TInstructionSet set, std::span<std::uint8_t> ecc);

// The final sequence: the first data codeword of every block, then the
// second, and so on (shorter blocks have none in the last column), then the
// error correction codewords likewise; eight zero bytes follow it for the
// placement's whole-word reads, so codewords has room for the version's
// total and eight more.
void InterleaveBlocks(const TLevelSpec& level, std::span<const std::uint8_t> data,
                      std::span<const std::uint8_t> ecc, std::span<std::uint8_t> codewords);

} // namespace qr
