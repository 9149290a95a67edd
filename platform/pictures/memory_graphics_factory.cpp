/*
 * Creates empty bitmaps and recorded pictures that share the factory's font engine by reference,
 * so the engine must outlive the factory and everything it makes.
 */
#include "memory_graphics_factory.h"

#include "font_engine.h"
#include "memory_bitmap.h"
#include "recorded_metafile.h"

namespace qr {

TMemoryGraphicsFactory::TMemoryGraphicsFactory() : TMemoryGraphicsFactory(TFontEngine::Default()) {}

std::unique_ptr<TBitmap> TMemoryGraphicsFactory::NewBitmap() {
  return std::make_unique<TMemoryBitmap>(0, 0, TPixelFormat::pfDevice, FFonts);
}

std::unique_ptr<TMetafile> TMemoryGraphicsFactory::NewMetafile() {
  return std::make_unique<TRecordedMetafile>(FFonts);
}

} // namespace qr
