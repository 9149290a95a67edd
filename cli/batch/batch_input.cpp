#include "batch_input.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "cli_errors.h"
#include "cli_limits.h"
#include "data_input.h"

namespace qrcli {
namespace {

constexpr std::size_t ChunkBytes = 65536;

// A Shift_JIS byte comes from at most 3 bytes of UTF-8 (half-width katakana).
constexpr std::int64_t Utf8BytesPerDataByte = 3;

std::optional<std::int64_t> RegularFileSize(std::FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  return std::int64_t(status.st_size);
}

} // namespace

std::int64_t BatchLineLimit(bool binary) {
  return Utf8BytesPerDataByte * (binary ? MaxEscapedInputBytes : MaxDataBytes);
}

TBatchReader::TBatchReader(const std::string& path, std::istream& standardInput,
                           std::int64_t lineLimit)
    : FName(path == "-" ? "standard input" : path), FFile(nullptr, std::fclose), FLimit(lineLimit),
      FBuffer(ChunkBytes) {
  if (path == "-") {
    FStandardInput = &standardInput;
    return;
  }
  FFile.reset(std::fopen(path.c_str(), "rb"));
  if (!FFile)
    throw EInputError("cannot read " + path + ": " + std::strerror(errno));
  FSize = RegularFileSize(FFile.get());
}

TBatchReader::~TBatchReader() = default;

std::size_t TBatchReader::ReadSome(char* buffer, std::size_t size) {
  if (FFile) {
    const std::size_t n = std::fread(buffer, 1, size, FFile.get());
    if (n == 0 && std::ferror(FFile.get()))
      throw EInputError("cannot read " + FName + ": " + std::strerror(errno));
    return n;
  }
  std::istream& in = *FStandardInput;
  return ReadingStandardInput(in, [&] {
    // What has arrived, without waiting for a whole chunk: a producer on a
    // pipe sees its lines made as it writes them.
    std::size_t n = 0;
    if (in.peek() != std::istream::traits_type::eof()) {
      n = std::size_t(in.readsome(buffer, std::streamsize(size)));
      // A stream buffer that cannot say what it holds still gives one byte.
      if (n == 0 && in.get(buffer[0]))
        n = 1;
    }
    return n;
  });
}

bool TBatchReader::Fill() {
  if (FAtEnd)
    return false;
  FPos = 0;
  FEnd = ReadSome(FBuffer.data(), FBuffer.size());
  FAtEnd = FEnd == 0;
  return !FAtEnd;
}

namespace {

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

} // namespace

// A line ends at "\n", at "\r\n" and at a lone "\r" (the line end of old Mac
// files, and of rows some spreadsheet programs write).
std::optional<TBatchLine> TBatchReader::Next() {
  TBatchLine line;
  bool started = false; // any byte or line end of the current line seen
  for (;;) {
    if (FPos == FEnd && !Fill()) {
      if (!started)
        return std::nullopt; // a final line end ends the last line, not a new one
    } else {
      if (std::exchange(FAfterCr, false) && FBuffer[FPos] == '\n') {
        ++FPos; // the "\n" of a "\r\n" that ended the line before
        ++FConsumed;
        continue;
      }
      started = true;
      const char* begin = FBuffer.data() + FPos;
      const char* end = FBuffer.data() + FEnd;
      const char* lineEnd = std::find_if(begin, end, IsLineEnd);
      const std::size_t room = std::size_t(FLimit) - line.Text.size();
      if (!line.TooLong && std::size_t(lineEnd - begin) <= room) {
        line.Text.append(begin, lineEnd);
      } else if (!line.TooLong) {
        line.TooLong = true;
        std::string().swap(line.Text);
      }
      const std::size_t taken = std::size_t(lineEnd - begin) + (lineEnd != end ? 1 : 0);
      FPos += taken;
      FConsumed += std::int64_t(taken);
      if (lineEnd == end)
        continue;
      FAfterCr = *lineEnd == '\r';
    }
    // The line is complete: at its line end or at the end of the input.
    line.Number = ++FLineNumber;
    if (!line.Text.empty() || line.TooLong)
      return line;
    line = TBatchLine{};
    started = false;
  }
}

} // namespace qrcli
