#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "abort_guard.h"
#include "reader_module.h"

namespace {

// The reader library checks its own geometry with assertions, and on some
// photos one fails (two fitted edge lines that are not lines): the abort is
// caught by TAbortGuard around each read.
using qrmodule::TAbortGuard;

int ReadGrey(const unsigned char* grey, int width, int height, int pure, int max_symbols,
             qrmaker_symbol_found found, void* context) {
  try {
    auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode |
                                                 ZXing::BarcodeFormat::MicroQRCode);
    if (pure) {
      hints.setIsPure(true).setTryRotate(false).setBinarizer(ZXing::Binarizer::FixedThreshold);
    } else {
      // The reader counts symbols in 8 bits: 1024 would become none at all.
      hints.setTryHarder(true).setMaxNumberOfSymbols(
          static_cast<std::uint8_t>(std::clamp(max_symbols, 1, 255)));
    }
    const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
      if (!result.isValid())
        continue;
      const ZXing::ByteArray& bytes = result.bytes();
      const std::string id = result.sequenceId();
      const std::string text = result.text();
      const std::string level = result.ecLevel();
      qrmaker_read_symbol symbol{bytes.data(),
                                 bytes.size(),
                                 result.sequenceIndex(),
                                 result.sequenceSize(),
                                 id.c_str(),
                                 text.c_str(),
                                 result.hasECI() ? 1 : 0,
                                 level.c_str(),
                                 {}};
      const ZXing::Position& at = result.position();
      // A mirrored symbol the reader read as its transpose: its corners come
      // with the second and fourth swapped, which puts them back in the
      // order of the symbol's own rows and columns.
      for (int k = 0; k < 4; ++k) {
        const int from = result.isMirrored() && k % 2 == 1 ? 4 - k : k;
        symbol.corners[2 * k] = at[from].x;
        symbol.corners[2 * k + 1] = at[from].y;
      }
      found(context, &symbol);
    }
    return 0;
  } catch (const std::exception&) {
    // No exception crosses into the program. The reader throws on some
    // small pictures (an rMQR symbol's, a few modules high): it gave up on
    // that picture, and the other passes go on.
    return 1;
  }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
qrmaker_read_grey(const unsigned char* grey, int width, int height, int pure, int max_symbols,
                  qrmaker_symbol_found found, void* context) {
  sigjmp_buf jump;
  TAbortGuard guard(jump);
  if (sigsetjmp(jump, 1) != 0)
    return 1;
  return ReadGrey(grey, width, height, pure, max_symbols, found, context);
}
