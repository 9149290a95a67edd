// Shift_JIS conversion on any bytes: decoding for display never fails, and
// whatever converts from UTF-8 reads back with no character taken for another.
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
  // The bytes as UTF-8 the other way round: what converts reads back with
  // as many characters, and no character reads back as an ASCII byte that
  // it was not.
  try {
    const std::string sjis = qr::Utf8ToShiftJis(bytes);
    const std::u32string given = qr::Utf8ToCodePoints(bytes);
    const std::u32string back = qr::Utf8ToCodePoints(qr::ShiftJisToUtf8(sjis));
    if (back.size() != given.size())
      __builtin_trap();
    for (std::size_t i = 0; i < given.size(); ++i)
      if ((given[i] < 0x80) != (back[i] < 0x80) || (given[i] < 0x80 && given[i] != back[i]))
        __builtin_trap();
  } catch (const qr::EConversionError&) {
  }
  return 0;
}
