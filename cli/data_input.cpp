#include "data_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "cli_errors.h"
#include "sjis.h"

namespace qrcli {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

std::string HexCodePoint(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

[[noreturn]] void ThrowCannotRead(const std::string& path, int error) {
  throw EInputError("cannot read " + path + ": " + std::strerror(error));
}

} // namespace

std::string ToShiftJis(const std::string& utf8, const std::string& what) {
  try {
    return qr::Utf8ToShiftJis(utf8);
  } catch (const qr::EConversionError& e) {
    const qr::TConversionError& where = e.Error();
    // Malformed UTF-8 has no character to show; the converter's words say which byte.
    if (where.CodePoint == ReplacementCharacter)
      throw EInputError(what + ": " + e.what());
    throw EInputError(what + ": character " + HexCodePoint(where.CodePoint) + " (" +
                      qr::CodePointsToUtf8(std::u32string(1, where.CodePoint)) + ") at position " +
                      std::to_string(where.Position) + " has no Shift_JIS form");
  }
}

std::string ReadDataFile(const std::string& path, std::istream& standardInput) {
  if (path == "-") {
    std::string bytes{std::istreambuf_iterator<char>(standardInput),
                      std::istreambuf_iterator<char>()};
    if (standardInput.bad())
      throw EInputError("cannot read standard input");
    return bytes;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
  if (!file)
    ThrowCannotRead(path, errno);
  std::string bytes;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    bytes.append(buffer, n);
  if (std::ferror(file.get()))
    ThrowCannotRead(path, errno);
  return bytes;
}

std::string LoadData(const TCliOptions& options, std::istream& standardInput) {
  if (options.InputFile)
    return ReadDataFile(*options.InputFile, standardInput);
  return ToShiftJis(options.Text.value_or(""), "TEXT");
}

} // namespace qrcli
