#include "qt_printing.h"

#include <QPainter>
#include <stdexcept>

#include "qt_bitmap_image.h"

namespace qr {

void PrintBitmap(QPrinter& printer, const TBitmap& bitmap) {
  const QImage image = ToQImage(bitmap);
  if (image.isNull())
    throw std::runtime_error("the picture is empty");
  QPainter painter;
  if (!painter.begin(&printer))
    throw std::runtime_error("the printer could not start a job");
  // The painter works in printer pixels, so drawing at (0, 0) unscaled keeps
  // one picture pixel to one printer pixel; end() runs on every path.
  painter.drawImage(QPoint(0, 0), image);
  painter.end();
}

} // namespace qr
