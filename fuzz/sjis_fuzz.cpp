// Shift_JIS conversion on any bytes: decoding for display never fails, and
// whatever converts to UTF-8 or from it converts back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sjis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u32string shown = qr::ShiftJisToCodePoints(bytes);
  if (shown.size() > size)
    __builtin_trap();
  qr::CodePointsToUtf8(shown);
  try {
    const std::string utf8 = qr::ShiftJisToUtf8(bytes);
    const std::string sjis = qr::Utf8ToShiftJis(utf8);
    if (qr::ShiftJisToUtf8(sjis) != utf8)
      __builtin_trap();
  } catch (const qr::EConversionError&) {
  }
  // The bytes as UTF-8 the other way round: what converts reads back as
  // the very same text, no character taken for a look-alike.
  try {
    const std::string sjis = qr::Utf8ToShiftJis(bytes);
    if (qr::ShiftJisToUtf8(sjis) != bytes)
      __builtin_trap();
  } catch (const qr::EConversionError&) {
  }
  return 0;
}
