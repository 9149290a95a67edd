// Conversions between UTF-8 and Shift_JIS (Windows code page 932).
//
// The component keeps every text as Shift_JIS bytes; these functions are
// the one place where text crosses to and from UTF-8. They use glibc's
// iconv, so the tables are the system's own CP932 tables.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qr {

// Where a conversion stopped.
struct TConversionError {
  std::size_t Position = 0; // 1-based, counted in characters of the input
  char32_t CodePoint =
      0; // the character with no form in the target; U+FFFD when the input is malformed
};

class EConversionError : public std::runtime_error {
public:
  EConversionError(const TConversionError& error, const std::string& message)
      : std::runtime_error(message), FError(error) {}
  const TConversionError& Error() const { return FError; }

private:
  TConversionError FError;
};

// Throws EConversionError naming the first character that has no Shift_JIS
// form ("character U+00E9 at position 3 has no Shift_JIS form") or the first
// malformed UTF-8 byte. The system's table also writes YEN SIGN and
// OVERLINE as the ASCII bytes of backslash and tilde, which every reader
// shows as those: they have no form either. The JIS characters that the
// two tables name differently (WAVE DASH and FULLWIDTH TILDE, EM DASH and
// HORIZONTAL BAR) keep their one double-byte code.
std::string Utf8ToShiftJis(std::string_view utf8);

// Like Utf8ToShiftJis, but YEN SIGN and OVERLINE take the backslash and
// tilde bytes: for text that is drawn rather than read
// back (comments, font names), where a vector file still keeps the given
// characters (TRecordedMetafile::SetTextForms).
std::string Utf8ToShiftJisForDrawing(std::string_view utf8);

// Whether a Shift_JIS text holds a character that only Windows' code page
// 932 has: the NEC special characters (lead byte 0x87: ①, ㈱), the NEC- and
// IBM-selected extensions (0xED, 0xEE, 0xFA-0xFC) and the user-defined area
// (0xF0-0xF9). Readers decode Shift_JIS by JIS X 0208, which has none of them.
bool HasWindowsOnlyCharacters(std::string_view sjis);

// Throws EConversionError naming the first byte that is not well-formed
// UTF-8 ("invalid UTF-8 byte 0xC3 at position 4").
void CheckUtf8(std::string_view utf8);
bool IsUtf8(std::string_view bytes);

// Throws EConversionError at the first byte sequence that is not Shift_JIS.
std::string ShiftJisToUtf8(std::string_view sjis);

// Decodes Shift_JIS for display: bytes that do not decode become U+FFFD and
// decoding goes on with the next byte. Never throws on bad input.
std::u32string ShiftJisToCodePoints(std::string_view sjis);

// Decodes UTF-8; each byte that does not start a well-formed character
// becomes U+FFFD.
std::u32string Utf8ToCodePoints(std::string_view utf8);

// Encodes code points as UTF-8 (invalid ones as U+FFFD).
std::string CodePointsToUtf8(std::u32string_view text);

// While one lives, the system's converters stay loaded: many conversions
// from several threads (a batch) then neither load nor unload them each time.
class TConvertersLoaded {
public:
  TConvertersLoaded();
  ~TConvertersLoaded();
  TConvertersLoaded(const TConvertersLoaded&) = delete;
  TConvertersLoaded& operator=(const TConvertersLoaded&) = delete;

private:
  void* FToShiftJis;
  void* FFromShiftJis;
};

} // namespace qr
