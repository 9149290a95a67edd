/*
 * Turns the text of an option's value into a number, a choice or a colour, and throws EUsageError
 * for anything but a complete value that fits. The numeric readers rest on std::from_chars, which
 * ignores the locale and skips no leading spaces, then check that the parse ended at the last
 * character. No state is kept between calls.
 */
#include "option_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "cli_errors.h"
#include "print_resolution.h"

namespace qrcli {
namespace {

// The unsigned char parameters keep std::tolower defined for bytes above 0x7F. Texts of different
// lengths are never equal, so "aut" does not pass for "auto".
bool SameLetters(const std::string& a, const std::string& b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Listed(const TChoices& choices) {
  std::string list;
  for (const auto& [name, value] : choices)
    list += (list.empty() ? "" : ", ") + name;
  return list;
}

std::string DecimalText(double value) {
  return qr::DecimalText(value, 3);
}

} // namespace

int IntegerIn(const std::string& option, const std::string& value, int low, int high) {
  int number = 0;
  const char* first = value.data();
  const char* last = first + value.size();
  if (first != last && *first == '+')
    ++first; // from_chars takes '-' only
  const auto [end, error] = std::from_chars(first, last, number);
  // Each test catches a different input: "12x" stops before its end, and "99999999999" overflows,
  // which leaves number at 0 and would pass for a range that includes 0.
  if (value.empty() || error != std::errc() || end != last || number < low || number > high) {
    throw EUsageError(option + " needs a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not '" + value + "'");
  }
  return number;
}

double DecimalIn(const std::string& option, const std::string& value, double low, double high) {
  double number = 0;
  const char* first = value.data();
  const char* last = first + value.size();
  // Digits and one point only: from_chars would also take "inf", "nan" and exponents.
  const bool plain = !value.empty() && std::ranges::all_of(value, [](unsigned char c) {
    return std::isdigit(c) || c == '.';
  }) && std::ranges::count(value, '.') <= 1;
  const auto [end, error] = std::from_chars(first, last, number, std::chars_format::fixed);
  // A lone "." passes plain but holds no digits, so from_chars reports the error. A sign fails
  // plain, whatever low is.
  if (!plain || error != std::errc() || end != last || number < low || number > high) {
    throw EUsageError(option + " needs a number from " + DecimalText(low) + " to " +
                      DecimalText(high) + ", not '" + value + "'");
  }
  return number;
}

int AutoOrIntegerIn(const std::string& option, const std::string& value, int low, int high) {
  // -1 can stand for auto because low is never negative, so no number read below can equal it.
  if (SameLetters(value, "auto"))
    return -1;
  try {
    return IntegerIn(option, value, low, high);
  } catch (const EUsageError&) {
    // Thrown anew so that the message offers auto as well as the range.
    throw EUsageError(option + " needs auto or a whole number from " + std::to_string(low) +
                      " to " + std::to_string(high) + ", not '" + value + "'");
  }
}

int ChoiceOf(const std::string& option, const std::string& value, const TChoices& choices) {
  for (const auto& [name, result] : choices) {
    if (SameLetters(name, value))
      return result;
  }
  throw EUsageError(option + " needs one of " + Listed(choices) + ", not '" + value + "'");
}

qr::TColor ColourOf(const std::string& option, const std::string& value) {
  const std::string digits = value.starts_with('#') ? value.substr(1) : value;
  unsigned rgb = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
  const bool sixHex = digits.size() == 6 &&
                      std::ranges::all_of(digits, [](unsigned char c) { return std::isxdigit(c); });
  if (!sixHex || error != std::errc() || end != digits.data() + digits.size()) {
    throw EUsageError(option + " needs a colour as six hex digits RRGGBB, not '" + value + "'");
  }
  // Each cast keeps the low eight bits: FF8000 shifted by 16 gives FF, by 8 gives FF80 and so 80,
  // and unshifted gives 00.
  return qr::RGBColor(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb));
}

} // namespace qrcli
