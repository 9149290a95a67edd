// A bitmap's rows as opaque 0xAARRGGBB pixels, whatever its pixel format:
// what the PNG and BMP writers read to choose their smallest form.
#pragma once

#include "graphics.h"
#include "png_form.h"

namespace qr {

// The rows of bitmap, which must outlive the function returned.
TArgbRows BitmapRows(const TBitmap& bitmap);

} // namespace qr
