// Printing the component's bitmap.
#pragma once

#include <QPrinter>
#include <QRect>

#include "graphics.h"

namespace qr {

// Pixels per inch of the screen a picture pixel is meant for: the window shows
// one picture pixel per screen pixel, and the page shows it at the same size.
inline constexpr int ScreenDpi = 96;

// Where a picture of width x height pixels lands on a page of dpi printer
// pixels per inch: at the top-left of the printable area, each picture pixel
// 1/96 inch (0.26 mm) wide, so the page matches the screen.
QRect PrintedRect(int width, int height, int dpi);

// One page with the bitmap at the top-left corner of the printable area at the
// screen's size (PrintedRect), enlarged to printer pixels without smoothing
// so that modules keep their sharp edges. The job is ended on every path. Throws
// std::runtime_error when the printer cannot start a job or the bitmap is empty.
void PrintBitmap(QPrinter& printer, const TBitmap& bitmap);

} // namespace qr
