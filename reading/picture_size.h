// The size limit of the pictures read back, checked from a picture's header
// before any of its pixels are decoded.
#pragma once

#include <cstdint>

namespace qrread {

// Throws EReadError naming the limit when width x height is more pixels
// than MaxReadPixels (or either side is not positive).
void CheckReadSize(std::int64_t width, std::int64_t height);

} // namespace qrread
