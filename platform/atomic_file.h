// Whole-file reads and writes with errors that name the file and the reason.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qr {

// Writes bytes to a new temporary file beside path, flushes it to disk and
// only then renames it over path, so an existing file survives any failure.
// On failure the temporary file is removed and std::runtime_error says
// "cannot write <path>: <reason>". An existing file's permissions are kept.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Throws std::runtime_error "cannot read <path>: <reason>".
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Encodes with encode() and writes the bytes atomically; an encoding failure
// is reported like a write failure, naming the path.
template <typename Encode>
void WriteEncodedFile(const std::string& path, Encode encode) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encode();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot write " + path + ": " + e.what());
  }
  WriteFileAtomically(path, bytes);
}

// Reads the whole file and decodes it with decode(bytes); a decoding failure
// is reported like a read failure, naming the path.
template <typename Decode>
auto ReadDecodedFile(const std::string& path, Decode decode) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  try {
    return decode(bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot read " + path + ": " + e.what());
  }
}

} // namespace qr
