#include "qt_printing.h"

#include <QPainter>
#include <stdexcept>

#include "qt_bitmap_image.h"

namespace qr {

QRect PrintedRect(int width, int height, int dpi) {
  // Rounded to whole printer pixels; 64 bits so that no picture size overflows.
  const auto scale = [dpi](int pixels) {
    return static_cast<int>((static_cast<std::int64_t>(pixels) * dpi + ScreenDpi / 2) / ScreenDpi);
  };
  return QRect(0, 0, scale(width), scale(height));
}

void PrintBitmap(QPrinter& printer, const TBitmap& bitmap) {
  const QImage image = ToQImage(bitmap);
  if (image.isNull())
    throw std::runtime_error("the picture is empty");
  QPainter painter;
  if (!painter.begin(&printer))
    throw std::runtime_error("the printer could not start a job");
  // The painter's origin is the printable area's top-left, in printer pixels.
  // The picture is enlarged here, pixel by pixel, to the printer's pixels:
  // a small picture scaled up by the page (a PDF viewer, a printer driver)
  // gets smoothed, and module edges blurred into grey scan worse.
  const QRect target = PrintedRect(image.width(), image.height(), printer.resolution());
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target.topLeft(),
                    image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
  painter.end();
}

} // namespace qr
