// The Bootstring parameters of Punycode and its encoding procedure (RFC
// 3492, section 6.3): the basic code points first, a '-', then each other
// code point as a variable-length delta in base 36.
#include "punycode.h"

#include <algorithm>
#include <cstdint>

namespace qr::payload {
namespace {

// Makes the ASCII form of a domain label: AsciiLabel passes an all-ASCII label through and gives
// any other the prefix and the result of Punycode. Punycode copies the ASCII characters, then
// inserts the others in rising code point order, writing the distance between insertions with
// Digit and retuning the bias with Adapt after each. Decoders use these same constants, so a
// changed value would produce names that decode to something else.
constexpr std::uint32_t Base = 36, TMin = 1, TMax = 26, Skew = 38, Damp = 700;
constexpr std::uint32_t InitialBias = 72, InitialN = 0x80;
constexpr std::uint32_t MaxInt = 0xFFFFFFFFu;

char Digit(std::uint32_t d) {
  return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

std::uint32_t Adapt(std::uint32_t delta, std::uint32_t points, bool first) {
  delta = first ? delta / Damp : delta / 2;
  delta += delta / points;
  std::uint32_t k = 0;
  while (delta > ((Base - TMin) * TMax) / 2) {
    delta /= Base - TMin;
    k += Base;
  }
  return k + (Base - TMin + 1) * delta / (delta + Skew);
}

} // namespace

std::optional<std::string> Punycode(std::u32string_view label) {
  std::string out;
  for (const char32_t c : label) {
    if (c < 0x80)
      out += static_cast<char>(c);
  }
  const auto basic = static_cast<std::uint32_t>(out.size());
  std::uint32_t handled = basic;
  // Left out when the label has no ASCII character: 例え gives r8jz45g.
  if (basic > 0)
    out += '-';
  std::uint32_t n = InitialN, delta = 0, bias = InitialBias;
  const auto length = static_cast<std::uint32_t>(label.size());
  while (handled < length) {
    // The smallest code point not yet handled.
    std::uint32_t m = MaxInt;
    for (const char32_t c : label) {
      if (c >= n && c < m)
        m = c;
    }
    // Dividing the limit instead of multiplying keeps the test itself from wrapping.
    if (m - n > (MaxInt - delta) / (handled + 1))
      return std::nullopt;
    // For "bücher", five characters are handled, so this adds (0xFC - 0x80) * 6 = 744; the b
    // before the ü makes it 745, written as "kva".
    delta += (m - n) * (handled + 1);
    n = m;
    for (const char32_t c : label) {
      if (c < n && ++delta == 0)
        return std::nullopt;
      if (c != n)
        continue;
      std::uint32_t q = delta;
      for (std::uint32_t k = Base;; k += Base) {
        const std::uint32_t t = k <= bias ? TMin : k >= bias + TMax ? TMax : k - bias;
        if (q < t)
          break;
        out += Digit(t + (q - t) % (Base - t));
        q = (q - t) / (Base - t);
      }
      out += Digit(q);
      bias = Adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    // Steps past the last position of this code point to the first position of the next one.
    ++delta;
    ++n;
  }
  return out;
}

std::optional<std::string> AsciiLabel(std::u32string_view label) {
  if (std::ranges::all_of(label, [](char32_t c) { return c < 0x80; })) {
    std::string ascii;
    for (const char32_t c : label)
      ascii += static_cast<char>(c);
    return ascii;
  }
  const std::optional<std::string> code = Punycode(label);
  if (!code)
    return std::nullopt;
  return "xn--" + *code;
}

} // namespace qr::payload
