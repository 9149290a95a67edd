// Makes in-memory bitmaps and recorded pictures for the component.
#pragma once

#include "graphics.h"

namespace qr {

class TFontEngine;

class TMemoryGraphicsFactory : public TGraphicsFactory {
public:
  TMemoryGraphicsFactory();
  explicit TMemoryGraphicsFactory(TFontEngine& fonts) : FFonts(fonts) {}

  std::unique_ptr<TBitmap> NewBitmap() override;     // a TMemoryBitmap
  std::unique_ptr<TMetafile> NewMetafile() override; // a TRecordedMetafile

private:
  TFontEngine& FFonts;
};

} // namespace qr
