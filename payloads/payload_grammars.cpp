/*
 * Writes and reads back three kinds of text: keyed fields with backslash escapes, folded content
 * lines, and percent-encoding. For content lines the order matters. A value is escaped with
 * ContentEscaped before ContentLine folds it; reading goes through UnfoldedLines, SplitContentLine
 * and, for structured values, ContentParts before ContentUnescaped, since unescaping first would
 * turn an escaped ';' into a separator. The functions keep no state, and SplitKeyedFields,
 * SplitContentLine and PercentDecoded return false for text they can't take apart.
 */
#include "payload_grammars.h"

#include <cctype>

namespace qr::payload {
namespace {

std::string BackslashEscaped(std::string_view value, std::string_view special) {
  std::string out;
  out.reserve(value.size());
  // special has to hold the backslash itself, as both callers' sets do, or a backslash in the
  // value would read back as an escape.
  for (const char c : value) {
    if (special.find(c) != std::string_view::npos)
      out += '\\';
    out += c;
  }
  return out;
}

// A line end at text[i] (CR LF, CR or LF): its length, else 0.
std::size_t LineEndAt(std::string_view text, std::size_t i) {
  // Expects i to be inside the text. CR LF counts as one line end of length 2, which callers must
  // step over whole.
  if (text[i] == '\r')
    return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
  return text[i] == '\n' ? 1 : 0;
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  const char lower = char(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Content lines are at most 75 bytes before their CR LF.
constexpr std::size_t FoldWidth = 75;

} // namespace

std::string WifiEscaped(std::string_view value) {
  return BackslashEscaped(value, "\\;,:\"");
}

std::string DocomoEscaped(std::string_view value) {
  return BackslashEscaped(value, "\\;:\"");
}

bool SplitKeyedFields(std::string_view body,
                      std::vector<std::pair<std::string, std::string>>& out) {
  std::string field;
  bool escaped = false;
  const auto finish = [&]() {
    if (field.empty())
      return true; // the ";;" that ends the payload
    const auto colon = field.find(':');
    if (colon == std::string::npos)
      return false;
    // Pairs are appended to what out already holds, and those found before a failure stay in it.
    out.emplace_back(field.substr(0, colon), field.substr(colon + 1));
    field.clear();
    return true;
  };
  // Keys hold no backslash or colon: the first ':' of a field ends its key.
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    // Tested first, so that an escaped ';' or backslash is plain text: "SUB:a\;b;" gives (SUB,
    // a;b).
    if (escaped) {
      field += c;
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
      // An escaped ':' must not be taken for the key's colon: mark a key first.
      if (field.find(':') == std::string::npos)
        return false;
    } else if (c == ';') {
      if (!finish())
        return false;
    } else {
      field += c;
    }
  }
  // A backslash at the very end escapes nothing and is kept. finish then takes a last field that
  // has no ';'.
  if (escaped)
    field += '\\';
  return finish();
}

std::string ContentEscaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (const std::size_t end = LineEndAt(value, i)) {
      out += "\\n";
      i += end - 1;
      continue;
    }
    if (value[i] == '\\' || value[i] == ';' || value[i] == ',')
      out += '\\';
    out += value[i];
  }
  return out;
}

std::string ContentUnescaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    // Taking the second character with the first reads pairs from the left: two backslashes and an
    // n give a backslash and an n, not a line end.
    const char next = value[++i];
    out += next == 'n' || next == 'N' ? '\n' : next;
  }
  return out;
}

std::string ContentLine(std::string_view nameAndValue) {
  const auto characterAt = [&](std::size_t i) {
    std::size_t n = 1;
    while (i + n < nameAndValue.size() && IsContinuationByte(nameAndValue[i + n]))
      ++n;
    return n;
  };
  std::string out;
  std::size_t lineBytes = 0;
  for (std::size_t i = 0; i < nameAndValue.size();) {
    // What stays on one line: a UTF-8 character, or a backslash with the
    // character it escapes (a fold between them reads as a backslash and a
    // line end).
    std::size_t unit = characterAt(i);
    if (nameAndValue[i] == '\\' && i + 1 < nameAndValue.size())
      unit += characterAt(i + 1);
    // A continuation line starts with its space.
    if (lineBytes + unit > FoldWidth && lineBytes > 1) {
      // The space of the new line is counted at once, leaving 74 bytes for text: 80 letters become
      // 75, then a space and 5. The test for more than 1 keeps a unit too wide for a line from
      // leaving an empty line before it.
      out += "\r\n ";
      lineBytes = 1;
    }
    out += nameAndValue.substr(i, unit);
    lineBytes += unit;
    i += unit;
  }
  return out + "\r\n";
}

std::vector<std::string> UnfoldedLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = LineEndAt(text, i);
    if (end == 0) {
      line += text[i];
      continue;
    }
    // i now stands after the line end. On a space or tab, continue skips that too, so "AB", CR LF,
    // " CD" joins to "ABCD"; otherwise --i makes up for the loop's ++i.
    i += end;
    // A line end followed by a space or tab continues the line.
    if (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      continue;
    --i;
    if (!line.empty())
      lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty())
    lines.push_back(std::move(line));
  return lines;
}

bool SplitContentLine(std::string_view line, TContentLine& out) {
  // Parameters may quote a ':' ("TZID=\"a:b\""); the value starts after the first one outside
  // quotes.
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < line.size() && colon == std::string_view::npos; ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else if (line[i] == ':' && !quoted)
      colon = i;
  }
  if (colon == std::string_view::npos)
    return false;
  // Resets what an earlier line left, Parameters above all, since they are appended to; when there
  // is no ':', out is untouched.
  out = {};
  const std::string_view head = line.substr(0, colon);
  std::size_t start = 0;
  for (std::size_t semicolon = head.find(';');; semicolon = head.find(';', start)) {
    const std::string_view part = head.substr(start, semicolon - start);
    // start is 0 for the name alone, as a ';' moves it to at least 1.
    if (start == 0) {
      for (const char c : part)
        out.Name += char(std::toupper(static_cast<unsigned char>(c)));
    } else {
      out.Parameters.emplace_back(part);
    }
    if (semicolon == std::string_view::npos)
      break;
    start = semicolon + 1;
  }
  out.Value = line.substr(colon + 1);
  return true;
}

std::vector<std::string> ContentParts(std::string_view value) {
  // One part exists from the start, so an empty value gives one empty part and "a;;b" gives three.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      // The pair is copied with its backslash, for ContentUnescaped to read later.
      parts.back() += value.substr(i, 2);
      ++i;
    } else if (value[i] == ';') {
      parts.emplace_back();
    } else {
      parts.back() += value[i];
    }
  }
  return parts;
}

std::string PercentEncoded(std::string_view text, std::string_view keep, bool keepEscapes) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte < 0x80 && std::isalnum(byte)) ||
                            std::string_view("-._~").find(c) != std::string_view::npos;
    // Just the '%' is kept here; the two hex digits after it are unreserved and pass on their own
    // turns.
    const bool escape =
        keepEscapes && c == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
    if (unreserved || escape || keep.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
    }
  }
  return out;
}

bool PercentDecoded(std::string_view text, std::string& out) {
  // Cleared before text is read, so text must not view out. On false, out holds what was decoded
  // before the bad escape.
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size())
      return false;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0)
      return false;
    out += char(high * 16 + low);
    i += 2;
  }
  return true;
}

} // namespace qr::payload
