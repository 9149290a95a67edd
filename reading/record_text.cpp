#include "record_text.h"

#include "sjis.h"

namespace qrread {

std::string RecordText(const TRecord& record) {
  if (record.HasEci)
    return record.Text;
  try {
    return qr::ShiftJisToUtf8(record.Bytes);
  } catch (const qr::EConversionError&) {
    return record.Text;
  }
}

} // namespace qrread
