// The component's bitmaps as Qt images, for the screen, the printer and the clipboard.
#pragma once

#include <QImage>

#include "graphics.h"

namespace qr {

// An opaque RGB32 copy of the bitmap, whatever its pixel format; a null
// image for an empty bitmap.
QImage ToQImage(const TBitmap& bitmap);

} // namespace qr
