// The records of a --batch file from any bytes: the first byte picks the
// format (lines, csv, tsv), whether the encoding is known (UTF-8, CP932 or
// decided by the first line that needs it) and the line limit; the rest is
// the file. Every record comes in order and is either refused with a reason
// or holds UTF-8 text; every file name lies in the pattern's folder and holds
// no control character. A bad header is the one error thrown.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "batch_records.h"
#include "cli_errors.h"
#include "sjis.h"

namespace {

constexpr qrcli::TBatchFormat Formats[] = {qrcli::TBatchFormat::Lines, qrcli::TBatchFormat::Csv,
                                           qrcli::TBatchFormat::Tsv};
const std::optional<qr::TCharset> Encodings[] = {std::nullopt, qr::chsUTF8, qr::chsShiftJIS};

bool InFolder(const std::string& file) {
  if (!file.starts_with("out/") || file.find('/', 4) != std::string::npos)
    return false;
  for (const char c : file) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
  }
  return file.size() > 4 && file[4] != '.';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const qrcli::TBatchFormat format = Formats[data[0] % 3];
  const auto encoding = Encodings[(data[0] / 3) % 3];
  const std::int64_t limit = 8 + data[0] / 9 * 8;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  qrcli::TBatchReader lines("-", in, limit);
  qrcli::TBatchRecordReader records(lines, encoding, format, "out/{n:03}.png");
  std::int64_t last = 0;
  try {
    while (const auto record = records.Next()) {
      if (record->Number <= last || !InFolder(record->OutputFile))
        __builtin_trap();
      if (record->Error.empty() && !record->TooLong &&
          (record->Text.empty() || !qr::IsUtf8(record->Text)))
        __builtin_trap();
      last = record->Number;
    }
  } catch (const qrcli::EInputError&) {
    // a header row without a text column, or one that cannot be read
  }
  return 0;
}
