// The PBM text of a series of symbols: "P1", a description line, the size,
// then per symbol two empty lines and one line per pixel row of the symbol
// with its quiet zone, " 0" for light and " 1" for dark. The component's PBM
// property and the command line's PBM output are written through these.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "encoder_settings.h"
#include "symbol_drawing.h"

namespace qr {

// Takes one line (without its end); false stops the writing.
using TPBMLineSink = std::function<bool(std::string_view line)>;

// The three head lines of count symbols of width pixels made in mode.
bool WritePBMHead(TQRMode mode, std::int32_t count, std::int32_t width, const TPBMLineSink& sink);
// One symbol's lines, the two empty ones first, at pxmag pixels a module.
bool WritePBMSymbol(const TModuleSource& modules, std::int32_t pxmag, const TPBMLineSink& sink);

} // namespace qr
