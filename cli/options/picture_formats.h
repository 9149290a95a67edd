// The picture formats -o names, by their extensions: one table for the
// option checks and the writers.
#pragma once

#include <optional>
#include <string>

#include "cli_options.h"
#include "file_format.h"

namespace qrcli {

struct TVectorFormat {
  const char* Extension; // lower case, with its dot
  qr::TFileFormat Format;
};

// The vector format of a lower-case file extension such as ".svg".
std::optional<qr::TFileFormat> VectorFormatOfExtension(const std::string& extension);
bool IsVectorFormat(qr::TFileFormat format);
// The table row of a vector format; throws std::logic_error for another.
const TVectorFormat& VectorFormat(qr::TFileFormat format);

} // namespace qrcli
