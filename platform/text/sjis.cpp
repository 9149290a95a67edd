#include "sjis.h"

#include "character_classes.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

namespace qr {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// An iconv descriptor that closes itself.
class TIconv {
public:
  TIconv(const char* to, const char* from) : FCd(iconv_open(to, from)) {
    if (FCd == reinterpret_cast<iconv_t>(-1))
      throw std::system_error(errno, std::generic_category(),
                              std::string("iconv_open ") + from + " to " + to);
  }
  ~TIconv() { iconv_close(FCd); }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;

  // Converts as much as it can; returns errno of the stop, 0 when all went through.
  int Convert(const char*& in, std::size_t& inLeft, std::string& out) {
    while (inLeft > 0) {
      char buffer[1024];
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      char* inPtr = const_cast<char*>(in); // iconv's signature is not const-correct
      const std::size_t result = iconv(FCd, &inPtr, &inLeft, &outPtr, &outLeft);
      const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
      in = inPtr;
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (error != 0 && error != E2BIG)
        return error;
    }
    return 0;
  }

private:
  iconv_t FCd;
};

char32_t ReadUtf32Le(const std::string& bytes, std::size_t at) {
  return char32_t(static_cast<unsigned char>(bytes[at])) |
         char32_t(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         char32_t(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         char32_t(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

void AppendUtf32Le(std::u32string& out, const std::string& bytes) {
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
    out.push_back(ReadUtf32Le(bytes, i));
}

std::size_t CountUtf8Characters(std::string_view bytes) {
  std::size_t count = 0;
  for (unsigned char c : bytes)
    if ((c & 0xC0) != 0x80)
      ++count;
  return count;
}

// Decodes one well-formed UTF-8 character at the start of bytes.
std::optional<char32_t> DecodeUtf8(std::string_view bytes) {
  const int length = Utf8CharLength(bytes);
  if (length == 0)
    return std::nullopt;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(bytes[std::size_t(i)]) & 0x3F);
  return cp;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

[[noreturn]] void ThrowNoForm(const TConversionError& error) {
  throw EConversionError(error, "character U+" + Hex(error.CodePoint, 4) + " at position " +
                                    std::to_string(error.Position) + " has no Shift_JIS form");
}

[[noreturn]] void ThrowUtf8Error(std::string_view utf8, std::size_t offset) {
  const TConversionError error{CountUtf8Characters(utf8.substr(0, offset)) + 1,
                               DecodeUtf8(utf8.substr(offset)).value_or(kReplacement)};
  if (error.CodePoint == kReplacement && !DecodeUtf8(utf8.substr(offset)))
    throw EConversionError(error, "invalid UTF-8 byte 0x" +
                                      Hex(static_cast<unsigned char>(utf8[offset]), 2) +
                                      " at position " + std::to_string(error.Position));
  ThrowNoForm(error);
}

// Decodes Shift_JIS. At a byte that does not decode it calls onBad (which
// may throw), puts U+FFFD for that byte and goes on with the next one.
template <typename OnBad> std::u32string DecodeShiftJis(std::string_view sjis, OnBad onBad) {
  TIconv iconv("UTF-32LE", "CP932");
  std::u32string out;
  const char* in = sjis.data();
  std::size_t inLeft = sjis.size();
  while (inLeft > 0) {
    std::string bytes;
    const int error = iconv.Convert(in, inLeft, bytes);
    AppendUtf32Le(out, bytes);
    if (error == 0)
      break;
    onBad(out.size() + 1, static_cast<unsigned char>(*in), error == EINVAL);
    out.push_back(kReplacement);
    ++in;
    --inLeft;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

} // namespace

// Plain ASCII needs no conversion, and no conversion module is loaded for it.
std::string Utf8ToShiftJisForDrawing(std::string_view utf8) {
  if (IsAscii(utf8))
    return std::string(utf8);
  TIconv iconv("CP932", "UTF-8");
  std::string out;
  const char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  if (iconv.Convert(in, inLeft, out) != 0)
    ThrowUtf8Error(utf8, static_cast<std::size_t>(in - utf8.data()));
  return out;
}

// Each character converts to one Shift_JIS character, which reads back as
// one character, so the texts match position by position. The table writes
// YEN SIGN and OVERLINE as the ASCII bytes of backslash and tilde, which
// every reader shows as those: a character that reads back as ASCII when it
// was not ASCII has no form. A double-byte code that reads back as the
// other table's name of the same JIS character (WAVE DASH and FULLWIDTH
// TILDE) is that character's own form.
std::string Utf8ToShiftJis(std::string_view utf8) {
  std::string sjis = Utf8ToShiftJisForDrawing(utf8);
  if (IsAscii(utf8))
    return sjis;
  const std::u32string given = Utf8ToCodePoints(utf8);
  const std::u32string readBack = ShiftJisToCodePoints(sjis);
  for (std::size_t i = 0; i < given.size() && i < readBack.size(); ++i)
    if (given[i] >= 0x80 && readBack[i] < 0x80)
      ThrowNoForm({i + 1, given[i]});
  return sjis;
}

bool HasWindowsOnlyCharacters(std::string_view sjis) {
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(sjis[i]);
    if (!IsLeadByte(lead))
      continue;
    if (lead == 0x87 || lead >= 0xED)
      return true;
    ++i; // the character's second byte
  }
  return false;
}

namespace {

// The offset of the first byte that does not start a well-formed character.
std::optional<std::size_t> InvalidUtf8At(std::string_view bytes) {
  const std::size_t at = FirstInvalidUtf8(bytes);
  return at == bytes.size() ? std::nullopt : std::optional<std::size_t>(at);
}

} // namespace

void CheckUtf8(std::string_view utf8) {
  if (const std::optional<std::size_t> bad = InvalidUtf8At(utf8))
    ThrowUtf8Error(utf8, *bad);
}

bool IsUtf8(std::string_view bytes) {
  return !InvalidUtf8At(bytes);
}

std::string ShiftJisToUtf8(std::string_view sjis) {
  if (IsAscii(sjis))
    return std::string(sjis);
  const auto text =
      DecodeShiftJis(sjis, [](std::size_t position, unsigned char byte, bool truncated) {
        const std::string what = truncated ? "incomplete Shift_JIS character 0x" : "byte 0x";
        throw EConversionError({position, kReplacement}, what + Hex(byte, 2) + " at position " +
                                                             std::to_string(position) +
                                                             " is not valid Shift_JIS");
      });
  return CodePointsToUtf8(text);
}

std::u32string ShiftJisToCodePoints(std::string_view sjis) {
  return DecodeShiftJis(sjis, [](std::size_t, unsigned char, bool) {});
}

std::string CodePointsToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text)
    AppendUtf8(out, cp);
  return out;
}

std::u32string Utf8ToCodePoints(std::string_view utf8) {
  std::u32string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const int n = Utf8CharLength(utf8.substr(at));
    if (n == 0) {
      text.push_back(U'\uFFFD');
      ++at;
      continue;
    }
    char32_t cp =
        n == 1 ? char32_t(std::uint8_t(utf8[at])) : char32_t(std::uint8_t(utf8[at]) & (0x7F >> n));
    for (int k = 1; k < n; ++k)
      cp = cp << 6 | (std::uint8_t(utf8[at + std::size_t(k)]) & 0x3Fu);
    text.push_back(cp);
    at += std::size_t(n);
  }
  return text;
}

// An open descriptor holds its converter module; failures are left to the
// conversions themselves to report.
TConvertersLoaded::TConvertersLoaded()
    : FToShiftJis(iconv_open("CP932", "UTF-8")), FFromShiftJis(iconv_open("UTF-32LE", "CP932")) {}

TConvertersLoaded::~TConvertersLoaded() {
  for (void* cd : {FToShiftJis, FFromShiftJis}) {
    if (cd != reinterpret_cast<void*>(-1))
      iconv_close(static_cast<iconv_t>(cd));
  }
}

} // namespace qr
