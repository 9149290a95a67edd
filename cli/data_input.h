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
  // For a payload, its longest field as the user gave it (--contact-note,
  // column 'note') and that field's bytes: what to shorten when no symbol
  // holds the data.
  std::string LongestField{};
  std::size_t LongestFieldBytes{};
  // The bytes of a file as they are (--input), no text: a Kanji-like pair
  // among them may be written as two bytes.
  bool FileBytes{};
  bool operator==(const TSymbolData&) const = default;
};

// What a text's data must allow beyond its characters.
struct TTextNeeds {
  bool Utf8Only = false; // its format is UTF-8 by definition (a vCard 4.0)
  bool ByteMode = false; // every character goes in a byte segment (--emode byte)
};

// The needs the options give every text: --emode byte.
TTextNeeds TextNeedsOf(const TCliOptions& options);

// A UTF-8 text (TEXT, a batch line) as symbol data in the character set
// charset chooses (none: auto). Auto takes Shift_JIS only where a reader
// decodes every character as typed: a double-byte character goes in Kanji
// mode, which readers take as Shift_JIS, while bytes above 0x7F in a byte
// segment without an ECI header are a guess (most often ISO-8859-1). So a
// text with a half-width katakana, a character only Windows' code page 932
// has (①, ㈱), or any character beyond ASCII with --emode byte, is UTF-8
// after its ECI header. Throws EInputError naming what for bytes that are
// not UTF-8, with sjis for a character with no Shift_JIS form, and with sjis
// for a text whose format is UTF-8.
TSymbolData TextData(const std::string& utf8, std::optional<qr::TCharset> charset,
                     const std::string& what, TTextNeeds needs = {});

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
