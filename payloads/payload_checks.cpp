#include "payload_checks.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "payloads.h"

namespace qr::payload {
namespace {

[[noreturn]] void Refuse(std::string_view field, const std::string& reason) {
  throw EPayloadError(std::string(field), reason);
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// A domain's label: ASCII letters, digits and hyphens, or any character of
// an internationalised name (bytes above 0x7F, kept as typed).
bool IsLabelByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || std::isalnum(byte) || c == '-';
}

bool IsDomain(std::string_view host) {
  if (host.empty() || host.front() == '.' || host.back() == '.' ||
      host.find("..") != std::string_view::npos)
    return false;
  return std::ranges::all_of(host, [](char c) { return c == '.' || IsLabelByte(c); });
}

bool IsBracketedAddress(std::string_view host) {
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         std::ranges::all_of(host.substr(1, host.size() - 2), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
         });
}

bool HasSpaceOrControl(std::string_view text) {
  return std::ranges::any_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

// The text after the scheme of an http or https address; npos when it has neither.
std::size_t AfterScheme(std::string_view url) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (url.size() >= scheme.size() &&
        std::equal(scheme.begin(), scheme.end(), url.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
      return scheme.size();
  }
  return std::string_view::npos;
}

void CheckPort(std::string_view field, std::string_view port) {
  int value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 ||
      value > 65535)
    Refuse(field, "the port '" + std::string(port) + "' is not 1..65535");
}

} // namespace

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

void CheckRequired(std::string_view field, std::string_view value) {
  if (value.empty())
    Refuse(field, "required, and not given");
}

void CheckOneLine(std::string_view field, std::string_view value) {
  if (std::ranges::any_of(value,
                          [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    Refuse(field, "holds a line end or another control character");
}

std::string PhoneNumber(std::string_view field, std::string_view number) {
  std::string digits;
  bool anyDigit = false;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    if (c == ' ')
      continue;
    if (c == '+' && digits.empty()) {
      digits += c;
      continue;
    }
    if (!IsAsciiDigit(c) && std::string_view("-.()").find(c) == std::string_view::npos)
      Refuse(field, Quoted(number) +
                        " is not a phone number (digits after an optional +, with spaces, - . ( ) "
                        "between)");
    anyDigit = anyDigit || IsAsciiDigit(c);
    digits += c;
  }
  if (!anyDigit)
    Refuse(field, Quoted(number) + " is not a phone number (no digits)");
  return digits;
}

void CheckMailAddress(std::string_view field, std::string_view address) {
  const auto at = address.rfind('@');
  const std::string_view local = address.substr(0, at == std::string_view::npos ? 0 : at);
  const std::string_view domain =
      at == std::string_view::npos ? std::string_view() : address.substr(at + 1);
  const bool fits = !local.empty() && !HasSpaceOrControl(address) &&
                    local.find_first_of("@<>()[],;:\"\\") == std::string_view::npos &&
                    (IsDomain(domain) || IsBracketedAddress(domain));
  if (!fits)
    Refuse(field, Quoted(address) + " is not a mail address (name@domain)");
}

void CheckWebAddress(std::string_view field, std::string_view url) {
  const std::string shown = Quoted(url);
  const std::size_t start = AfterScheme(url);
  if (start == std::string_view::npos)
    Refuse(field, shown + " is not a web address: it starts with http:// or https://");
  if (HasSpaceOrControl(url))
    Refuse(field, shown + " holds a space or control character (write a space as %20)");
  const std::string_view rest = url.substr(start);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // A port follows the last ':' that is not inside an IPv6 address's brackets.
  const auto colon = authority.rfind(':');
  const bool hasPort =
      colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos;
  const std::string_view host = hasPort ? authority.substr(0, colon) : authority;
  if (!IsDomain(host) && !IsBracketedAddress(host))
    Refuse(field, shown + " has no valid host name");
  if (hasPort)
    CheckPort(field, authority.substr(colon + 1));
}

std::chrono::year_month_day DateOf(std::string_view field, std::string_view text) {
  const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                      std::ranges::all_of(text.substr(0, 4), IsAsciiDigit) &&
                      std::ranges::all_of(text.substr(5, 2), IsAsciiDigit) &&
                      std::ranges::all_of(text.substr(8, 2), IsAsciiDigit);
  const auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    std::from_chars(text.data() + at, text.data() + at + length, value);
    return value;
  };
  const std::chrono::year_month_day date =
      shaped ? std::chrono::year_month_day{std::chrono::year(number(0, 4)),
                                           std::chrono::month(unsigned(number(5, 2))),
                                           std::chrono::day(unsigned(number(8, 2)))}
             : std::chrono::year_month_day{};
  if (!shaped || !date.ok())
    Refuse(field, Quoted(text) + " is not a date (YYYY-MM-DD)");
  return date;
}

double DecimalIn(std::string_view field, std::string_view text, double low, double high) {
  const std::size_t sign = text.starts_with('-') ? 1 : 0;
  const std::string_view unsignedPart = text.substr(sign);
  const auto dot = unsignedPart.find('.');
  const std::string_view whole = unsignedPart.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view("0") : unsignedPart.substr(dot + 1);
  const bool shaped = !whole.empty() && !fraction.empty() &&
                      std::ranges::all_of(whole, IsAsciiDigit) &&
                      std::ranges::all_of(fraction, IsAsciiDigit);
  double value = 0;
  if (shaped)
    std::from_chars(text.data(), text.data() + text.size(), value);
  if (!shaped)
    Refuse(field, Quoted(text) + " is not a decimal number");
  if (value < low || value > high)
    Refuse(field, Quoted(text) + " is out of range (" + std::to_string(int(low)) + ".." +
                      std::to_string(int(high)) + ")");
  return value;
}

} // namespace qr::payload
