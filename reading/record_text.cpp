/*
 * Turns a record into UTF-8, taking the reader's text first only under an ECI header.
 */
#include "record_text.h"

#include "character_classes.h"
#include "sjis.h"

namespace qrread {

std::optional<std::string> UnmarkedText(std::string_view bytes) {
  // UTF-8 is tried first, because its bytes can also pass as Shift_JIS.
  if (!qr::IsAscii(bytes) && qr::IsUtf8(bytes))
    return std::string(bytes);
  try {
    return qr::ShiftJisToUtf8(bytes);
  } catch (const qr::EConversionError&) {
    return std::nullopt;
  }
}

std::string RecordText(const TRecord& record) {
  if (record.HasEci)
    return record.Text;
  return UnmarkedText(record.Bytes).value_or(record.Text);
}

} // namespace qrread
