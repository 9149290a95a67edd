/*
 * Wraps one zxing-cpp call: the flags choose the symbol type and search effort, and the result is
 * copied into a plain TDecoded, so callers need no ZXing types.
 */
#include "zxing_reader.h"

#include <ZXing/ReadBarcode.h>

namespace qrtest {

TDecoded DecodeGrey(const TGreyImage& image, bool pure, bool micro) {
  auto hints = ZXing::DecodeHints().setFormats(micro ? ZXing::BarcodeFormat::MicroQRCode
                                                     : ZXing::BarcodeFormat::QRCode);
  if (pure) {
    hints.setIsPure(true).setTryRotate(false).setTryDownscale(false).setBinarizer(
        ZXing::Binarizer::FixedThreshold);
  } else {
    hints.setTryHarder(true);
  }
  // The view refers to the caller's pixels without copying them, and expects Width * Height bytes
  // with no padding between rows.
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(image.Pixels.data(), image.Width, image.Height, ZXing::ImageFormat::Lum),
      hints);
  TDecoded d;
  d.Valid = result.isValid();
  d.Error = result.error().msg();
  const ZXing::ByteArray& bytes = result.bytes();
  d.Bytes.assign(bytes.begin(), bytes.end());
  d.Text = result.text();
  d.HasEci = result.hasECI();
  d.EcLevel = result.ecLevel();
  d.SequenceIndex = result.sequenceIndex();
  d.SequenceSize = result.sequenceSize();
  d.SequenceId = result.sequenceId();
  return d;
}

} // namespace qrtest
