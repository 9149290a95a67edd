// The bytes of a picture file --read takes, within the picture file limit.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace qrcli {

// The most bytes a picture file may have: room for a 100-million-pixel grey
// picture and a 7000 x 7000 one in 24-bit BMP, while the file and the grey
// pixels it makes stay well under 400 MB together.
inline constexpr std::int64_t MaxPictureFileBytes = std::int64_t(160) << 20;

// Every byte of the file, or of in for "-". Throws EInputError for a read
// error, and for a file longer than MaxPictureFileBytes: a regular file from
// its size before anything is read, any other after reading one byte more
// than the limit (so /dev/zero ends there).
std::vector<std::uint8_t> ReadPictureFile(const std::string& path, std::istream& in);

} // namespace qrcli
