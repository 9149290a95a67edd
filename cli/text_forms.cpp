/*
 * Passes text to the converters and turns their exceptions into EInputError, headed by what, the
 * caller's name for the text.
 */
#include "text_forms.h"

#include <cstdio>

#include "cli_errors.h"
#include "sjis.h"

namespace qrcli {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Pads to at least four digits: 0x41 gives "U+0041", 0x1F600 gives "U+1F600".
std::string HexCodePoint(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Being noreturn, it lets the callers' catch blocks end without a return value.
[[noreturn]] void ThrowConversion(const qr::EConversionError& e, const std::string& what) {
  const qr::TConversionError& where = e.Error();
  // Malformed UTF-8 has no character to show; the converter's words say which byte.
  if (where.CodePoint == ReplacementCharacter)
    throw EInputError(what + ": " + e.what());
  throw EInputError(what + ": character " + HexCodePoint(where.CodePoint) + " (" +
                    qr::CodePointsToUtf8(std::u32string(1, where.CodePoint)) + ") at position " +
                    std::to_string(where.Position) + " has no Shift_JIS form");
}

} // namespace

std::string ToShiftJis(const std::string& utf8, const std::string& what) {
  try {
    return qr::Utf8ToShiftJis(utf8);
  } catch (const qr::EConversionError& e) {
    ThrowConversion(e, what);
  }
}

// Differs from ToShiftJis only in the converter it calls; errors are worded the same way.
std::string DrawnTextToShiftJis(const std::string& utf8, const std::string& what) {
  try {
    return qr::Utf8ToShiftJisForDrawing(utf8);
  } catch (const qr::EConversionError& e) {
    ThrowConversion(e, what);
  }
}

// Converts nothing: valid text comes back as an unchanged copy, so the call can stand inside an
// expression.
std::string CheckedUtf8(const std::string& utf8, const std::string& what) {
  try {
    qr::CheckUtf8(utf8);
  } catch (const qr::EConversionError& e) {
    ThrowConversion(e, what);
  }
  return utf8;
}

} // namespace qrcli
