// The text encoding of a --batch file. Spreadsheets on a Japanese desktop
// save CP932 (Shift_JIS as Windows writes it); everything else writes UTF-8,
// some with a byte-order mark. A file that is valid UTF-8 throughout is
// UTF-8; else one that is valid CP932 throughout is CP932; a file that is
// neither is taken as UTF-8, and its lines that are not are named as bad:
// one stray byte never turns every other line into different characters.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "encoder_settings.h"

namespace qrcli {

// Reads the file at path through once to see which encoding it is in;
// nullopt for standard input ("-") and anything but a regular file, which
// can be read only once.
std::optional<qr::TCharset> EncodingOfFile(const std::string& path, std::istream& standardInput,
                                           std::int64_t lineLimit);

// Turns the lines of one file into UTF-8. Without a known encoding (standard
// input) the first line with a byte above 0x7F decides it by the same rule.
class TBatchTextDecoder {
public:
  explicit TBatchTextDecoder(std::optional<qr::TCharset> encoding) : FEncoding(encoding) {}

  // The line as UTF-8, without the byte-order mark of a first line. Throws
  // EInputError naming the first byte that is not of the file's encoding.
  std::string Decode(std::string_view line, bool firstLine);

private:
  std::optional<qr::TCharset> FEncoding;
};

} // namespace qrcli
