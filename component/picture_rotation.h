// Quarter turns and left-to-right mirroring of bitmaps at every pixel depth.
// The result is a new bitmap of the source's pixel format and palette; pixel
// values are copied unchanged. Device and custom formats become 24 bits first.
#pragma once

#include <memory>

#include "graphics.h"

namespace qr {

// Turned clockwise by 90, 180 or 270 degrees.
std::unique_ptr<TBitmap> TurnedBitmap(TBitmap& source, int angle, TGraphicsFactory& factory);
std::unique_ptr<TBitmap> MirroredBitmap(TBitmap& source, TGraphicsFactory& factory);

} // namespace qr
