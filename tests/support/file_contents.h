// Whole files as bytes: what a test reads back and what it puts in place.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qrtest {

// Every byte of the file; empty when it cannot be read.
inline std::string FileContents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file with the bytes.
inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace qrtest
