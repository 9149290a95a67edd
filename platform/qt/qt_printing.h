// Printing the component's bitmap.
#pragma once

#include <QPrinter>

#include "graphics.h"

namespace qr {

// One page with the bitmap at the top-left corner of the printable area, one
// bitmap pixel to one printer pixel. The job is ended on every path. Throws
// std::runtime_error when the printer cannot start a job or the bitmap is empty.
void PrintBitmap(QPrinter& printer, const TBitmap& bitmap);

} // namespace qr
