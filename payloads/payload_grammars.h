// The escaping of each grammar the payloads are written in, each in one
// place, with the reading that undoes it beside it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qr::payload {

// ---- Keyed fields after a prefix: WIFI:, MECARD:, MATMSG: ------------------------
// Wi-Fi fields: \ ; , : " after a backslash.
std::string WifiEscaped(std::string_view value);
// MECARD and MATMSG fields: \ ; : " after a backslash. Commas stay as they
// are: they separate the parts of a name and of an address.
std::string DocomoEscaped(std::string_view value);
// "K:value;K:value;;" as (K, value) pairs in order, every backslash pair
// read as the character after it; false when a field has no ':'.
bool SplitKeyedFields(std::string_view body, std::vector<std::pair<std::string, std::string>>& out);

// ---- Content lines: vCard and iCalendar --------------------------------------------
// A text value: \ ; , after a backslash, a line end (CR LF, CR or LF) as \n.
std::string ContentEscaped(std::string_view value);
// The value with \n (or \N) a line end and every other backslash pair its second character.
std::string ContentUnescaped(std::string_view value);
// name:value as a content line ending in CR LF, folded (a CR LF and a
// space) so that no line is longer than 75 bytes, never inside a UTF-8
// character or between a backslash and the character it escapes.
std::string ContentLine(std::string_view nameAndValue);
// The lines of a text, each folded line joined again, line ends dropped.
std::vector<std::string> UnfoldedLines(std::string_view text);
// A content line's name (upper case), its parameters (";A=b" each, as
// written) and its value: "DTSTART;TZID=Asia/Tokyo:2025..." -> DTSTART,
// {"TZID=Asia/Tokyo"}, "2025...". False without a ':'.
struct TContentLine {
  std::string Name;
  std::vector<std::string> Parameters;
  std::string Value;
};
bool SplitContentLine(std::string_view line, TContentLine& out);
// A structured value's parts, split at each ';' that is not escaped (not unescaped).
std::vector<std::string> ContentParts(std::string_view value);

// ---- URIs ---------------------------------------------------------------------------
// Every byte but A-Z a-z 0-9 - . _ ~ and those in keep as %XX; with
// keepEscapes, a %XX already there stays as it is.
std::string PercentEncoded(std::string_view text, std::string_view keep = "",
                           bool keepEscapes = false);
// %XX as its byte; false for a % without two hex digits.
bool PercentDecoded(std::string_view text, std::string& out);

} // namespace qr::payload
