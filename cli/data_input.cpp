#include "data_input.h"

#include <cstring>
#include <stdexcept>
#include <tuple>

#include "character_classes.h"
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

// A half-width katakana (0xA1-0xDF, one byte) goes in a byte segment, where a
// reader without an ECI header guesses its character set.
bool HasSingleByteKana(std::string_view sjis) {
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(sjis[i]);
    if (qr::IsLeadByte(byte))
      ++i;
    else if (byte >= 0xA1 && byte <= 0xDF)
      return true;
  }
  return false;
}

} // namespace

TTextNeeds TextNeedsOf(const TCliOptions& options) {
  return {.ByteMode = options.Emode == qr::miByte};
}

TSymbolData TextData(const std::string& utf8, std::optional<qr::TCharset> charset,
                     const std::string& what, TTextNeeds needs) {
  if (charset == qr::chsShiftJIS) {
    if (needs.Utf8Only)
      throw EInputError(what + " is a vCard 4.0, which is UTF-8 by its format: --charset sjis "
                               "cannot carry it (leave --charset out, or give utf8)");
    return {ToShiftJis(utf8, what), qr::chsShiftJIS};
  }
  if (charset == qr::chsUTF8 || needs.Utf8Only || (needs.ByteMode && !qr::IsAscii(utf8)))
    return {CheckedUtf8(utf8, what), qr::chsUTF8};
  // Every other text Shift_JIS can write so that readers decode it as typed
  // stays Shift_JIS, so it gives the symbol it always gave.
  std::string sjis;
  try {
    sjis = qr::Utf8ToShiftJis(utf8);
  } catch (const qr::EConversionError&) {
    return {CheckedUtf8(utf8, what), qr::chsUTF8};
  }
  if (HasSingleByteKana(sjis) || qr::HasWindowsOnlyCharacters(sjis))
    return {CheckedUtf8(utf8, what), qr::chsUTF8};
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
    TTextNeeds needs = TextNeedsOf(options);
    needs.Utf8Only = PayloadNeedsUtf8(options);
    data = TextData(MadeText(options), options.Charset,
                    options.PayloadKind ? "the payload" : "TEXT", needs);
    std::tie(data.LongestField, data.LongestFieldBytes) = LongestPayloadField(options);
  } else if (options.Charset == qr::chsUTF8) {
    data.FileBytes = true;
    data.Bytes = ReadDataFile(*options.InputFile, standardInput, limit);
    data.Charset = qr::chsUTF8;
    if (!options.Binary)
      CheckedUtf8(data.Bytes, *options.InputFile);
  } else {
    data.FileBytes = true;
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
