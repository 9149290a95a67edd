/*
 * Tests field values and, for phone numbers, web addresses, dates and decimals, returns them in
 * the form the payloads use. A value that fails goes to Refuse, which throws EPayloadError with
 * the field's name. WebAddress does the most: it cuts the address into scheme, user part, host,
 * port and the rest, has CodePoints test the UTF-8, AsciiHost turn the host into its lookup form
 * and CheckPort test the port, then joins the pieces again, with UriPart encoding what surrounds
 * the host. Nothing is kept between calls.
 */
#include "payload_checks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "payload_grammars.h"
#include "payloads.h"
#include "punycode.h"

namespace qr::payload {
namespace {

// Being [[noreturn]], it ends the check at the call: code after a refusal can rely on the value
// having passed, without an else.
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
  // These tests rule out empty labels: ".a", "a." and "a..b" fail, while a single label such as
  // localhost passes.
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
  // from_chars stops at the first character it can't use, so end must reach the end of the port:
  // "80a" fails there, "-5" by the lower bound and 99999999999 by its overflow error. "080" passes
  // as 80.
  if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 ||
      value > 65535)
    Refuse(field, "the port '" + std::string(port) + "' is not 1..65535");
}

// The code points of a UTF-8 text; refuses bytes that are not UTF-8.
std::u32string CodePoints(std::string_view field, std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    // The lead byte's high bits give the length: 110 starts two bytes, 1110 three, 11110 four. A
    // stray continuation byte gives 0, which is refused below.
    const int n = lead < 0x80         ? 1
                  : (lead >> 5) == 6  ? 2
                  : (lead >> 4) == 14 ? 3
                  : (lead >> 3) == 30 ? 4
                                      : 0;
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 80 AE starts with 0x2, grows to 0x80 and ends as 0x202E.
    char32_t cp = n == 1 ? lead : lead & (0x7Fu >> n);
    // Checked before the loop, so that a character cut short by the end of the text is not read
    // past it.
    bool ok = n > 0 && i + std::size_t(n) <= text.size();
    for (int k = 1; ok && k < n; ++k) {
      const auto c = static_cast<std::uint8_t>(text[i + std::size_t(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = cp << 6 | (c & 0x3Fu);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Each length has a smallest value, so an overlong form is refused: C0 AF would spell '/'
    // (0x2F) in two bytes, below 0x80. Surrogates and values over 0x10FFFF go too. When n is 0,
    // !ok is true and the array isn't read.
    if (!ok || cp < Smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      Refuse(field, Quoted(text) + " is not UTF-8 text");
    out += cp;
    i += std::size_t(n);
  }
  return out;
}

// Counts the bytes that begin a character, so it is right for valid UTF-8; WebAddress calls it
// after CodePoints has passed the address.
std::size_t CharacterCount(std::string_view utf8) {
  return std::size_t(std::ranges::count_if(
      utf8, [](char c) { return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80; }));
}

// Characters a host name must not hold: they are invisible, turn the text's
// direction, or look like a '/', '.', ':', '@' or '?' that is not one, so
// that the address shown is not the one opened.
struct TRefusedCharacters {
  char32_t Low, High;
  const char* Name;
};
// Both ends belong to a range. AsciiHost looks up each code point of the host here and puts Name
// in the message. U+3002, U+FF0E and U+FF61 must stay out, since AsciiHost takes them for dots
// after this lookup.
constexpr TRefusedCharacters RefusedInHost[] = {
    {0x0080, 0x009F, "a control character"},
    {0x00A0, 0x00A0, "NO-BREAK SPACE"},
    {0x00AD, 0x00AD, "SOFT HYPHEN"},
    {0x034F, 0x034F, "COMBINING GRAPHEME JOINER"},
    {0x061C, 0x061C, "ARABIC LETTER MARK"},
    {0x115F, 0x1160, "HANGUL FILLER"},
    {0x1680, 0x1680, "OGHAM SPACE MARK"},
    {0x17B4, 0x17B5, "KHMER VOWEL INHERENT"},
    {0x180B, 0x180F, "MONGOLIAN VARIATION SELECTOR"},
    {0x2000, 0x200A, "a space"},
    {0x200B, 0x200B, "ZERO WIDTH SPACE"},
    {0x200C, 0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, 0x200D, "ZERO WIDTH JOINER"},
    {0x200E, 0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, 0x200F, "RIGHT-TO-LEFT MARK"},
    {0x2024, 0x2024, "ONE DOT LEADER"},
    {0x2028, 0x2028, "LINE SEPARATOR"},
    {0x2029, 0x2029, "PARAGRAPH SEPARATOR"},
    {0x202A, 0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, 0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, 0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, 0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, 0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x202F, 0x202F, "NARROW NO-BREAK SPACE"},
    {0x2044, 0x2044, "FRACTION SLASH"},
    {0x205F, 0x205F, "MEDIUM MATHEMATICAL SPACE"},
    {0x2060, 0x2060, "WORD JOINER"},
    {0x2061, 0x2065, "an invisible operator"},
    {0x2066, 0x2066, "LEFT-TO-RIGHT ISOLATE"},
    {0x2067, 0x2067, "RIGHT-TO-LEFT ISOLATE"},
    {0x2068, 0x2068, "FIRST STRONG ISOLATE"},
    {0x2069, 0x2069, "POP DIRECTIONAL ISOLATE"},
    {0x206A, 0x206F, "a deprecated formatting character"},
    {0x2215, 0x2215, "DIVISION SLASH"},
    {0x2216, 0x2216, "SET MINUS"},
    {0x2236, 0x2236, "RATIO"},
    {0x2571, 0x2571, "BOX DRAWINGS LIGHT DIAGONAL UPPER RIGHT TO LOWER LEFT"},
    {0x27CB, 0x27CB, "MATHEMATICAL RISING DIAGONAL"},
    {0x29F5, 0x29F5, "REVERSE SOLIDUS OPERATOR"},
    {0x29F8, 0x29F8, "BIG SOLIDUS"},
    {0x3000, 0x3000, "IDEOGRAPHIC SPACE"},
    {0x3164, 0x3164, "HANGUL FILLER"},
    {0xFE00, 0xFE0F, "a variation selector"},
    {0xFE52, 0xFE52, "SMALL FULL STOP"},
    {0xFE68, 0xFE68, "SMALL REVERSE SOLIDUS"},
    {0xFEFF, 0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
    {0xFF03, 0xFF03, "FULLWIDTH NUMBER SIGN"},
    {0xFF0F, 0xFF0F, "FULLWIDTH SOLIDUS"},
    {0xFF1A, 0xFF1A, "FULLWIDTH COLON"},
    {0xFF1F, 0xFF1F, "FULLWIDTH QUESTION MARK"},
    {0xFF20, 0xFF20, "FULLWIDTH COMMERCIAL AT"},
    {0xFF3C, 0xFF3C, "FULLWIDTH REVERSE SOLIDUS"},
    {0xFFA0, 0xFFA0, "HALFWIDTH HANGUL FILLER"},
    {0xFFF9, 0xFFFB, "an interlinear annotation character"},
    {0xFFFC, 0xFFFD, "a replacement character"},
    {0x1D173, 0x1D17A, "a musical formatting character"},
    {0xE0000, 0xE0FFF, "a tag or variation selector"},
};

std::string CodePointName(char32_t c) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string digits;
  // Digits are put in front from the lowest up, and zeros fill up to four: 0xAD gives U+00AD,
  // 0xE0001 gives U+E0001.
  for (char32_t v = c; v != 0 || digits.size() < 4; v >>= 4)
    digits.insert(digits.begin(), Hex[v & 15]);
  return "U+" + digits;
}

// The host as a resolver looks it up: each label with characters beyond
// ASCII as xn-- and its Punycode. The ideographic full stops that IDNA takes
// for dots separate labels.
std::string AsciiHost(std::string_view field, std::string_view url, std::string_view host,
                      std::size_t position) {
  const std::u32string points = CodePoints(field, host);
  std::string out;
  std::u32string label;
  // Runs at each dot and once at the end, because the last label has no dot after it.
  const auto finish = [&] {
    // An internationalised label is looked up in lower case; an ASCII one stays as typed.
    if (std::ranges::any_of(label, [](char32_t c) { return c >= 0x80; })) {
      for (char32_t& c : label) {
        // Just A to Z are lowered here; other letters keep their case. "Bücher" becomes "bücher"
        // and then xn--bcher-kva.
        if (c >= 'A' && c <= 'Z')
          c = c - 'A' + 'a';
      }
    }
    // The limit applies to the converted form, so a label under 63 characters can still fail once
    // its Punycode is longer.
    std::optional<std::string> converted = AsciiLabel(label);
    if (!converted || converted->size() > 63)
      Refuse(field, Quoted(url) + " has a host name label longer than 63 letters in its "
                                  "ASCII form");
    out += *converted;
    label.clear();
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const char32_t c = points[i];
    for (const TRefusedCharacters& r : RefusedInHost) {
      if (c >= r.Low && c <= r.High)
        // The address itself is not shown: the character would hide or turn it there too.
        Refuse(field, "the web address's host holds " + CodePointName(c) + " (" + r.Name +
                          ") at position " + std::to_string(position + i) +
                          ": it hides or fakes the address that opens");
    }
    if (c == '.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61) {
      finish();
      out += '.';
    } else {
      label += c;
    }
  }
  finish();
  return out;
}

// A part of a URI with each byte that is not unreserved, not in keep and not
// a %XX escape written as %XX.
std::string UriPart(std::string_view text, std::string_view keep) {
  // With the last argument true, a typed %20 stays %20 instead of becoming %2520, while a '%' that
  // starts no escape becomes %25.
  return PercentEncoded(text, keep, true);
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
  // The cast keeps bytes above 0x7F from counting as negative and so as control characters. A tab
  // is refused like a line end.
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
    // A '+' counts as leading while nothing has been kept, so spaces may precede it, but "(+49"
    // and a second '+' are refused.
    if (c == '+' && digits.empty()) {
      digits += c;
      continue;
    }
    if (!IsAsciiDigit(c) && std::string_view("-.()").find(c) == std::string_view::npos)
      Refuse(field, Quoted(number) +
                        " is not a phone number (digits after an optional +, with spaces, - . ( ) "
                        "between)");
    anyDigit = anyDigit || IsAsciiDigit(c);
    // Punctuation is kept, spaces are not: "+49 (30) 12-34" returns "+49(30)12-34".
    digits += c;
  }
  if (!anyDigit)
    Refuse(field, Quoted(number) + " is not a phone number (no digits)");
  return digits;
}

void CheckMailAddress(std::string_view field, std::string_view address) {
  // The last '@' splits the address, and an earlier one is then refused as part of local. Without
  // any '@', local is empty, which fails too.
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

std::string WebAddress(std::string_view field, std::string_view url) {
  const std::string shown = Quoted(url);
  const std::size_t start = AfterScheme(url);
  if (start == std::string_view::npos)
    Refuse(field, shown + " is not a web address: it starts with http:// or https://");
  const std::string_view rest = url.substr(start);
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authorityEnd);
  // A space in the path, query or fragment is written %20; in the host it is no address.
  if (HasSpaceOrControl(url.substr(0, start + authorityEnd)) ||
      std::ranges::any_of(rest.substr(authorityEnd),
                          [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    Refuse(field, shown + " holds a control character, or a space before its path");
  // The whole address is decoded here, since AsciiHost sees the host alone; CharacterCount below
  // needs valid UTF-8.
  CodePoints(field, url); // refuses what is not UTF-8
  // user:password@ before the host; the last '@' ends it.
  const auto at = authority.rfind('@');
  const std::size_t hostStart = at == std::string_view::npos ? 0 : at + 1;
  const std::string_view hostAndPort = authority.substr(hostStart);
  // A port follows the last ':' that is not inside an IPv6 address's brackets.
  const auto colon = hostAndPort.rfind(':');
  // In "[::1]" a ']' follows the last ':', so there is no port; in "[::1]:80" none does, and the
  // port is 80.
  const bool hasPort =
      colon != std::string_view::npos && hostAndPort.find(']', colon) == std::string_view::npos;
  const std::string_view host = hasPort ? hostAndPort.substr(0, colon) : hostAndPort;
  // The host's first character, counted in characters of the whole address.
  const std::size_t hostPosition = CharacterCount(url.substr(0, start + hostStart)) + 1;
  std::string asciiHost;
  if (IsBracketedAddress(host)) {
    asciiHost = host;
  } else {
    // Conversion comes before IsDomain, so that ideographic full stops have already become dots
    // and a refused character is named rather than reported as an invalid host.
    asciiHost = AsciiHost(field, url, host, hostPosition);
    if (!IsDomain(asciiHost))
      Refuse(field, shown + " has no valid host name");
  }
  // A ':' with nothing after it counts as a port here, and CheckPort refuses the empty text.
  if (hasPort)
    CheckPort(field, hostAndPort.substr(colon + 1));
  std::string out(url.substr(0, start));
  if (at != std::string_view::npos)
    out += UriPart(authority.substr(0, at), "!$&'()*+,;=:") + '@';
  out += asciiHost;
  if (hasPort)
    out += hostAndPort.substr(colon);
  // The path, query and fragment: every byte of a character beyond ASCII,
  // and the ASCII a URI holds nowhere, as %XX of its UTF-8.
  out += UriPart(rest.substr(authorityEnd), "!$&'()*+,;=:@/?#[]");
  return out;
}

void CheckWebAddress(std::string_view field, std::string_view url) {
  WebAddress(field, url);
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
  // ok() knows the calendar: 2024-02-29 passes, 2023-02-29 and 2025-13-01 don't.
  if (!shaped || !date.ok())
    Refuse(field, Quoted(text) + " is not a date (YYYY-MM-DD)");
  return date;
}

double DecimalIn(std::string_view field, std::string_view text, double low, double high) {
  const std::size_t sign = text.starts_with('-') ? 1 : 0;
  const std::string_view unsignedPart = text.substr(sign);
  const auto dot = unsignedPart.find('.');
  const std::string_view whole = unsignedPart.substr(0, dot);
  // A missing dot lends the fraction a "0", so "5" passes, while "5." has an empty fraction and
  // ".5" an empty whole, and both fail.
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view("0") : unsignedPart.substr(dot + 1);
  const bool shaped = !whole.empty() && !fraction.empty() &&
                      std::ranges::all_of(whole, IsAsciiDigit) &&
                      std::ranges::all_of(fraction, IsAsciiDigit);
  double value = 0;
  // Parsed after the shape test, which keeps out forms from_chars would take, such as 1e5, inf and
  // nan. It reads text with its sign.
  if (shaped)
    std::from_chars(text.data(), text.data() + text.size(), value);
  if (!shaped)
    Refuse(field, Quoted(text) + " is not a decimal number");
  // Both bounds are allowed. The message shows them cut to whole numbers.
  if (value < low || value > high)
    Refuse(field, Quoted(text) + " is out of range (" + std::to_string(int(low)) + ".." +
                      std::to_string(int(high)) + ")");
  return value;
}

} // namespace qr::payload
