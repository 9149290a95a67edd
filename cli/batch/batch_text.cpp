#include "batch_text.h"

#include <algorithm>

#include "batch_input.h"
#include "character_classes.h"
#include "cli_errors.h"
#include "sjis.h"

namespace qrcli {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutMark(std::string_view line, bool firstLine) {
  if (firstLine && line.starts_with(ByteOrderMark))
    line.remove_prefix(ByteOrderMark.size());
  return line;
}

bool IsShiftJis(std::string_view line) {
  try {
    qr::ShiftJisToUtf8(line);
    return true;
  } catch (const qr::EConversionError&) {
    return false;
  }
}

// The encoding of text known to be all UTF-8 or all CP932 (or neither).
qr::TCharset EncodingOf(bool utf8, bool cp932) {
  return utf8 || !cp932 ? qr::chsUTF8 : qr::chsShiftJIS;
}

} // namespace

std::optional<qr::TCharset> EncodingOfFile(const std::string& path, std::istream& standardInput,
                                           std::int64_t lineLimit) {
  if (path == "-")
    return std::nullopt;
  TBatchReader reader(path, standardInput, lineLimit);
  if (!reader.Size())
    return std::nullopt; // a pipe or a device: reading it here would use it up
  bool utf8 = true;
  bool cp932 = true;
  while (const std::optional<TBatchLine> line = reader.Next()) {
    // A line too long to keep is made in no encoding; it does not decide.
    if (line->TooLong || qr::IsAscii(line->Text))
      continue;
    const std::string_view text = WithoutMark(line->Text, line->Number == 1);
    utf8 = utf8 && qr::IsUtf8(text);
    cp932 = cp932 && IsShiftJis(text);
    if (!utf8 && !cp932)
      break;
  }
  return EncodingOf(utf8, cp932);
}

std::string TBatchTextDecoder::Decode(std::string_view line, bool firstLine) {
  line = WithoutMark(line, firstLine);
  if (qr::IsAscii(line))
    return std::string(line);
  if (!FEncoding)
    FEncoding = EncodingOf(qr::IsUtf8(line), IsShiftJis(line));
  try {
    if (*FEncoding == qr::chsUTF8) {
      qr::CheckUtf8(line);
      return std::string(line);
    }
    return qr::ShiftJisToUtf8(line);
  } catch (const qr::EConversionError& e) {
    const char* name = *FEncoding == qr::chsUTF8 ? "UTF-8" : "CP932";
    throw EInputError(std::string("the line is not ") + name + " as the file is: " + e.what());
  }
}

} // namespace qrcli
