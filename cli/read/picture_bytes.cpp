#include "picture_bytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli_errors.h"
#include "data_input.h"

namespace qrcli {
namespace {

[[noreturn]] void ThrowTooLarge() {
  throw EInputError("a picture file of more than " + std::to_string(MaxPictureFileBytes) +
                    " bytes, the most --read takes");
}

// Reads at most MaxPictureFileBytes + 1 bytes through read(buffer, size),
// which returns the bytes it read (0 at the end). The room grows by halves,
// never past the limit, so the bytes are never held twice for long.
template <typename Read> std::vector<std::uint8_t> ReadLimited(Read read) {
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t Chunk = 1 << 16;
  const auto limit = std::size_t(MaxPictureFileBytes) + 1;
  for (;;) {
    if (bytes.size() >= limit)
      ThrowTooLarge();
    if (bytes.capacity() - bytes.size() < Chunk)
      bytes.reserve(std::min(limit + Chunk, bytes.capacity() + bytes.capacity() / 2 + Chunk));
    const std::size_t at = bytes.size();
    bytes.resize(at + Chunk);
    const std::size_t n = read(bytes.data() + at, Chunk);
    bytes.resize(at + n);
    if (n == 0)
      return bytes;
  }
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
  if (!file)
    throw EInputError("cannot read " + path + ": " + std::strerror(errno));
  struct stat status {};
  if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size > MaxPictureFileBytes)
    ThrowTooLarge();
  std::vector<std::uint8_t> bytes = ReadLimited(
      [&](std::uint8_t* to, std::size_t size) { return std::fread(to, 1, size, file.get()); });
  if (std::ferror(file.get()))
    throw EInputError("cannot read " + path + ": " + std::strerror(errno));
  return bytes;
}

} // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::string& path, std::istream& in) {
  if (path != "-")
    return ReadFile(path);
  return ReadingStandardInput(in, [&] {
    return ReadLimited([&](std::uint8_t* to, std::size_t size) {
      return std::size_t(in.read(reinterpret_cast<char*>(to), std::streamsize(size)).gcount());
    });
  });
}

} // namespace qrcli
