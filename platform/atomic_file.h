// Whole-file reads and writes with errors that name the file and the reason.
#pragma once

#include <cstdint>
#include <span>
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

} // namespace qr
