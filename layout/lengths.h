// Lengths written with their unit, as label templates write them: "3.2mm",
// "0.125in", "5" (points when no unit is given), "0 pt".
#pragma once

#include <optional>
#include <string_view>

namespace qrlayout {

inline constexpr double MmPerInch = 25.4;
inline constexpr double MmPerPoint = MmPerInch / 72;

// The length in millimetres; nothing when the text is not a number with
// one of the units pt, in, mm, cm or pc.
std::optional<double> LengthMm(std::string_view text);

// A plain decimal number ("8.5", "-0.5"); nothing for any other text.
std::optional<double> Decimal(std::string_view text);

} // namespace qrlayout
