#include "picture_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli_errors.h"
#include "data_input.h"
#include "input_file.h"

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

// A pipe or device is read as standard input is, up to the same limit, and
// given up on when nothing comes for a while; a FIFO's open never waits.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  try {
    qr::TInputFile file(path, {"picture file", std::uint64_t(MaxPictureFileBytes), true});
    return ReadLimited([&](std::uint8_t* to, std::size_t size) { return file.Read(to, size); });
  } catch (const qr::EInputTooLarge&) {
    ThrowTooLarge(); // a regular file, from its size
  } catch (const EInputError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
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
