/*
 * Either returns silently or throws an EReadError that quotes the size, so DecodePngGrey can
 * allocate its pixels right after the call.
 */
#include "picture_size.h"

#include <string>

#include "grey_picture.h"
#include "read_error.h"

namespace qrread {

// The sign test must come first, as it keeps zero out of the division. Rounding down loses
// nothing: were the limit 10, height 3 gives 3, so width 3 passes and 4 throws.
void CheckReadSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0)
    throw EReadError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels");
  // Divides rather than multiplies, so no header can overflow it.
  if (width > MaxReadPixels / height)
    throw EReadError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, more than the " + std::to_string(MaxReadPixels) +
                     " pixels a picture read back may have");
}

} // namespace qrread
