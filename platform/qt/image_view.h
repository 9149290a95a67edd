// Shows an image control (such as a TQRCode) in a Qt window.
#pragma once

#include <QImage>
#include <QWidget>

#include "image.h"

namespace qr {

// Follows the control's size and visibility and paints its bitmap at the
// top-left, one picture pixel to one screen pixel, clipped to the control, as
// an image control that neither stretches nor centres does. It repaints when
// the control calls Invalidate().
//
// The control must outlive the view, or Detach() must be called first.
class TImageView : public QWidget {
  Q_OBJECT
public:
  TImageView(TImage& image, QWidget* parent);
  ~TImageView() override;

  // Stops following the control (call before the control goes away).
  void Detach();
  // Brings size and visibility in line with the control.
  void Sync();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TImage* FImage;
  QImage FShown;
  bool FStale = true;
};

} // namespace qr
