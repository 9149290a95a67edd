/*
 * Parses numbers and lengths without throwing: unreadable text gives an empty optional for the
 * caller to report. LengthMm strips the unit and hands the rest to Decimal. Negative values come
 * through, so callers must check the sign.
 */
#include "lengths.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace qrlayout {
namespace {

// No unit ends with another, so their order does not matter.
constexpr std::array<std::pair<std::string_view, double>, 5> Units = {{
    {"pt", MmPerPoint},
    {"in", MmPerInch},
    {"mm", 1.0},
    {"cm", 10.0},
    {"pc", 12 * MmPerPoint},
}};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

} // namespace

std::optional<double> Decimal(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with('+'))
    text.remove_prefix(1);
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", hence isfinite; the end test refuses "5x".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> LengthMm(std::string_view text) {
  text = Trimmed(text);
  for (const auto& [unit, mm] : Units) {
    if (text.ends_with(unit)) {
      // "0.125in" leaves "0.125" and gives 3.175 mm; "in" alone leaves nothing and fails.
      const std::optional<double> value = Decimal(text.substr(0, text.size() - unit.size()));
      return value ? std::optional<double>(*value * mm) : std::nullopt;
    }
  }
  const std::optional<double> points = Decimal(text);
  return points ? std::optional<double>(*points * MmPerPoint) : std::nullopt;
}

} // namespace qrlayout
