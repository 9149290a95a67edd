// The work value of the component's encoder: the data bytes, their division,
// the current piece and the buffers of the stages. TQREncoder owns one and
// lets its callers read it (Work()); the stages take its parts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "input_data.h"
#include "symbol_pipeline.h"

namespace qr {

struct TEncoderWork {
  std::vector<std::uint8_t> Data =
      std::vector<std::uint8_t>(4, 0); // Len bytes, then four zero bytes
  TOffsets Offsets{};                  // of the last division; all 0 before the first
  std::span<const std::uint8_t> Piece; // the current piece, inside Data
  TSymbolWork Symbol;                  // the symbol last built: Symbol.Matrix.Dark
};

} // namespace qr
