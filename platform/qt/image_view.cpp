/*
 * Mirrors an image control in a widget: the control's invalidate callback runs Sync, which only
 * marks the picture stale and asks for a repaint, and paintEvent converts the bitmap once and
 * reuses it until the next Sync.
 */
#include "image_view.h"

#include <QPainter>

#include "qt_bitmap_image.h"

namespace qr {

TImageView::TImageView(TImage& image, QWidget* parent) : QWidget(parent), FImage(&image) {
  FImage->SetOnInvalidate([this] { Sync(); });
  Sync();
}

TImageView::~TImageView() {
  Detach();
}

void TImageView::Detach() {
  // The callback captures this, so it must be taken out of the control before the view is gone.
  if (FImage != nullptr)
    FImage->SetOnInvalidate({});
  FImage = nullptr;
}

void TImageView::Sync() {
  if (FImage == nullptr)
    return;
  // The picture is converted when it is next painted: a run invalidates many times.
  FStale = true;
  resize(FImage->Width(), FImage->Height());
  setVisible(FImage->Visible());
  update();
}

void TImageView::paintEvent(QPaintEvent*) {
  if (FImage == nullptr)
    return;
  if (FStale) {
    const TBitmap* bitmap = FImage->Picture().AsBitmap();
    FShown = bitmap != nullptr ? ToQImage(*bitmap) : QImage();
    FStale = false;
  }
  if (FShown.isNull())
    return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), FShown);
}

} // namespace qr
