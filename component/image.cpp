/*
 * Backs the image control: picture content is created on demand, while each size or flag write
 * stores its value and then calls Invalidate(), so a hooked display repaints even when the value
 * did not change.
 */
#include "image.h"

#include <algorithm>

namespace qr {

int BitsPerPixel(TPixelFormat pf) {
  switch (pf) {
  case TPixelFormat::pf1bit:
    return 1;
  case TPixelFormat::pf4bit:
    return 4;
  case TPixelFormat::pf8bit:
    return 8;
  case TPixelFormat::pf16bit:
    return 16;
  case TPixelFormat::pf24bit:
    return 24;
  case TPixelFormat::pf32bit:
    return 32;
  default:
    return 0;
  }
}

TBitmap& TPicture::Bitmap() {
  if (TBitmap* bitmap = AsBitmap())
    return *bitmap;
  // The assignment frees the old graphic, so a reference to a metafile held until now is dead
  // afterwards.
  FGraphic = FFactory.NewBitmap();
  return *AsBitmap();
}

TMetafile& TPicture::Metafile() {
  if (TMetafile* metafile = AsMetafile())
    return *metafile;
  FGraphic = FFactory.NewMetafile();
  return *AsMetafile();
}

void TImage::SetWidth(int value) {
  FWidth = std::max(0, value);
  Invalidate();
}

void TImage::SetHeight(int value) {
  FHeight = std::max(0, value);
  Invalidate();
}

void TImage::AdjustSize() {
  const TGraphic* graphic = FPicture.Graphic();
  if (graphic == nullptr || graphic->Empty())
    return;
  // The fields are written directly because SetWidth and SetHeight would each repaint before
  // SetAutoSize does.
  FWidth = graphic->Width();
  FHeight = graphic->Height();
}

void TImage::SetAutoSize(bool value) {
  FAutoSize = value;
  if (FAutoSize)
    AdjustSize();
  Invalidate();
}

void TImage::SetStretch(bool value) {
  FStretch = value;
  Invalidate();
}

void TImage::SetVisible(bool value) {
  FVisible = value;
  Invalidate();
}

} // namespace qr
