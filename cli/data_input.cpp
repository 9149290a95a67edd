#include "data_input.h"

#include <stdexcept>

#include "cli_errors.h"
#include "cli_limits.h"
#include "input_file.h"
#include "payload_options.h"
#include "sjis.h"
#include "text_forms.h"

namespace qrcli {
namespace {

[[noreturn]] void ThrowTooLong(std::int64_t limit) {
  throw EInputError("the data is longer than " + std::to_string(limit) + " bytes, more than " +
                    std::to_string(qr::MaxCount) + " symbols of " +
                    std::to_string(qr::MaxPieceBytes) + " bytes can hold");
}

// Reads at most limit + 1 bytes: one more than allowed is enough to refuse.
std::string ReadStandardInput(std::istream& in, std::int64_t limit) {
  return ReadingStandardInput(in, [&] {
    std::string bytes;
    char buffer[65536];
    while (std::int64_t(bytes.size()) <= limit && in.read(buffer, sizeof buffer).gcount() > 0)
      bytes.append(buffer, std::size_t(in.gcount()));
    return bytes;
  });
}

// Reads at most limit + 1 bytes; a FIFO's open never waits, and a pipe or
// device that gives nothing for a while is given up on.
std::string ReadFile(const std::string& path, std::int64_t limit) {
  try {
    qr::TInputFile file(path, {"data file", std::uint64_t(limit) + 1, true});
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    while (std::int64_t(bytes.size()) <= limit && (n = file.Read(buffer, sizeof buffer)) > 0)
      bytes.append(buffer, n);
    return bytes;
  } catch (const qr::EInputTooLarge&) {
    ThrowTooLong(MaxDataBytes);
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

} // namespace

TSymbolData TextData(const std::string& utf8, std::optional<qr::TCharset> charset,
                     const std::string& what) {
  if (charset == qr::chsShiftJIS)
    return {ToShiftJis(utf8, what), qr::chsShiftJIS};
  if (charset == qr::chsUTF8)
    return {CheckedUtf8(utf8, what), qr::chsUTF8};
  // Every text Shift_JIS can write stays Shift_JIS, so it gives the symbol it always gave.
  std::string sjis;
  try {
    sjis = qr::Utf8ToShiftJis(utf8);
  } catch (const qr::EConversionError&) {
    return {CheckedUtf8(utf8, what), qr::chsUTF8};
  }
  return {std::move(sjis), qr::chsShiftJIS};
}

std::string ReadDataFile(const std::string& path, std::istream& standardInput, std::int64_t limit) {
  std::string bytes = path == "-" ? ReadStandardInput(standardInput, limit) : ReadFile(path, limit);
  // Escaped input shrinks at most fourfold, so more than its limit is also
  // more data than the symbols hold.
  if (std::int64_t(bytes.size()) > limit)
    ThrowTooLong(MaxDataBytes);
  return bytes;
}

std::string MadeText(const TCliOptions& options) {
  return options.PayloadKind ? PayloadOfOptions(options) : options.Text.value_or("");
}

TSymbolData LoadData(const TCliOptions& options, std::istream& standardInput) {
  // Escaped input shrinks when read; its data is checked again once expanded.
  const std::int64_t limit = options.Binary ? MaxEscapedInputBytes : MaxDataBytes;
  TSymbolData data;
  if (!options.InputFile) {
    data =
        TextData(MadeText(options), options.Charset, options.PayloadKind ? "the payload" : "TEXT");
  } else if (options.Charset == qr::chsUTF8) {
    data.Bytes = ReadDataFile(*options.InputFile, standardInput, limit);
    data.Charset = qr::chsUTF8;
    if (!options.Binary)
      CheckedUtf8(data.Bytes, *options.InputFile);
  } else {
    data.Bytes = ReadDataFile(*options.InputFile, standardInput, limit);
  }
  if (std::int64_t(data.Bytes.size()) > limit)
    ThrowTooLong(MaxDataBytes);
  return data;
}

void CheckDataLength(std::int64_t length) {
  if (length > MaxDataBytes)
    ThrowTooLong(MaxDataBytes);
}

} // namespace qrcli
