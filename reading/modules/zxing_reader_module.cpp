#include <ZXing/ReadBarcode.h>

#include <exception>

#include "reader_module.h"

extern "C" __attribute__((visibility("default"))) int
qrmaker_read_grey(const unsigned char* grey, int width, int height, int pure, int max_symbols,
                  qrmaker_symbol_found found, void* context) {
  try {
    auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode |
                                                 ZXing::BarcodeFormat::MicroQRCode);
    if (pure) {
      hints.setIsPure(true).setTryRotate(false).setBinarizer(ZXing::Binarizer::FixedThreshold);
    } else {
      hints.setTryHarder(true).setMaxNumberOfSymbols(max_symbols);
    }
    const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
      if (!result.isValid())
        continue;
      const ZXing::ByteArray& bytes = result.bytes();
      const std::string id = result.sequenceId();
      const std::string text = result.text();
      const std::string level = result.ecLevel();
      const qrmaker_read_symbol symbol{
          bytes.data(), bytes.size(), result.sequenceIndex(),  result.sequenceSize(),
          id.c_str(),   text.c_str(), result.hasECI() ? 1 : 0, level.c_str()};
      found(context, &symbol);
    }
    return 0;
  } catch (const std::exception&) {
    return -1; // no exception crosses into the program
  }
}
