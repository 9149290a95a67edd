// The checks of field values that several payloads share. Each throws
// EPayloadError naming the field it was given.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace qr::payload {

// 'text', for messages.
std::string Quoted(std::string_view text);

void CheckRequired(std::string_view field, std::string_view value);
// No control characters (line ends included): a value on one line.
void CheckOneLine(std::string_view field, std::string_view value);

// A phone number: an optional + and digits, with spaces, - . ( ) between.
// Returns it without its spaces (a tel: or SMSTO: number holds none).
std::string PhoneNumber(std::string_view field, std::string_view number);

// A mail address: local@domain, the domain's labels not empty, no spaces.
void CheckMailAddress(std::string_view field, std::string_view address);

// An http:// or https:// address with an optional user:password@, a host
// (a domain, IPv4 or [IPv6] address), an optional port, no control
// characters and no spaces before the path, as the URI a reader opens: an internationalised host
// in Punycode (xn--), the rest's characters beyond ASCII percent-encoded in
// UTF-8. A host with an invisible, direction-turning or look-alike character
// (U+202E, U+200B, U+2044, U+00A0, ...) is refused, naming the character
// and its position.
std::string WebAddress(std::string_view field, std::string_view url);
void CheckWebAddress(std::string_view field, std::string_view url);

// A date as YYYY-MM-DD that exists in the calendar.
std::chrono::year_month_day DateOf(std::string_view field, std::string_view text);

// A decimal number (-12.345; no +, no exponent) within low..high; returns its value.
double DecimalIn(std::string_view field, std::string_view text, double low, double high);

} // namespace qr::payload
