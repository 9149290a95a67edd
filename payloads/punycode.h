// Punycode (RFC 3492): a label of an internationalised domain name as the
// ASCII a resolver looks up, with the xn-- prefix of IDNA.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qr::payload {

// The Punycode of code points (no prefix): "bücher" -> "bcher-kva".
// nullopt when the label is too long for the arithmetic (over 63 bytes of
// output is refused by the caller anyway).
std::optional<std::string> Punycode(std::u32string_view label);

// A domain label as it goes into a host name: itself when ASCII, else
// "xn--" and its Punycode.
std::optional<std::string> AsciiLabel(std::u32string_view label);

} // namespace qr::payload
