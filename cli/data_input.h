// Where the symbol data and the texts of the picture come from.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <system_error>

#include "cli_errors.h"
#include "cli_options.h"

namespace qrcli {

// The data bytes of the symbols and the character set they are written in.
struct TSymbolData {
  std::string Bytes;
  qr::TCharset Charset = qr::chsShiftJIS;
  bool operator==(const TSymbolData&) const = default;
};

// A UTF-8 text (TEXT, a batch line) as symbol data in the character set
// charset chooses (none: auto). Throws EInputError naming what for bytes
// that are not UTF-8 and, with sjis, for a character with no Shift_JIS form.
TSymbolData TextData(const std::string& utf8, std::optional<qr::TCharset> charset,
                     const std::string& what);

// Every byte of the file, or of standardInput for "-". Throws EInputError
// for a read error and, having read no more than limit + 1 bytes, for a file
// longer than limit.
std::string ReadDataFile(const std::string& path, std::istream& standardInput, std::int64_t limit);

// The UTF-8 text of a run without --input: TEXT, or the payload the payload
// options give (qr::payload::EPayloadError naming the option that cannot be written).
std::string MadeText(const TCliOptions& options);

// The data the options name: TextData of TEXT, or the file's bytes as they
// are (marked UTF-8 only with --charset utf8, and then checked to be UTF-8
// unless they hold tilde escapes).
// Data longer than 1024 symbols can hold is refused (EInputError) before it
// is read to the end.
TSymbolData LoadData(const TCliOptions& options, std::istream& standardInput);

// Throws EInputError for data bytes (after escapes) longer than 1024 symbols hold.
void CheckDataLength(std::int64_t length);

// Runs read, which reads from in, with a read error of standard input
// reported as EInputError ("cannot read standard input: <reason>"); in's
// exception mask is as it was afterwards. Returns what read returns.
template <typename Read> auto ReadingStandardInput(std::istream& in, Read read) {
  const auto oldExceptions = in.exceptions();
  try {
    // A read error reaches us as the stream buffer's own exception.
    in.exceptions(std::ios::badbit);
    auto result = read();
    in.exceptions(oldExceptions);
    if (in.bad())
      throw EInputError("cannot read standard input");
    return result;
  } catch (const std::system_error& e) {
    in.exceptions(oldExceptions);
    throw EInputError("cannot read standard input: " + e.code().message());
  }
}

} // namespace qrcli
