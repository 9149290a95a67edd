/*
 * Tests whether a text fits in one symbol by taking a private encoder through its loading and
 * dividing steps. The constructor reads the component's settings once, so a probe keeps the mode
 * and division it was made with.
 */
#include "fit_probe.h"

namespace qrapp {

TFitProbe::TFitProbe(const qr::TQRCode& code, std::int32_t eclevel, qr::TCharset charset)
    : FEncoder(std::make_unique<qr::TQREncoder>()) {
  // The component's own encoder holds the symbol on show, so a second one asks.
  const qr::TQREncoder& settings = code.Encoder();
  FEncoder->SetBinaryOperation(settings.BinaryOperation());
  FEncoder->SetEmode(settings.Emode());
  FEncoder->SetSegmentation(settings.Segmentation());
  FEncoder->SetEclevel(eclevel);
  FEncoder->SetEci(charset == qr::chsUTF8 ? qr::EciUtf8 : qr::NoEci);
}

TFitProbe::~TFitProbe() = default;

bool TFitProbe::Fits(std::string_view text, std::int32_t version) {
  // Text and version are set before loading and dividing, and both steps run again for each
  // version tried.
  FEncoder->SetCode(text);
  FEncoder->SetVersion(version);
  FEncoder->LoadCode();
  FEncoder->DivideData();
  return FEncoder->PieceFits(1, version);
}

std::int32_t TFitProbe::SmallestVersion(std::string_view text, std::int32_t maxVersion) {
  // Counting upwards makes the first hit the smallest; a maxVersion below 1 gives 0 without a
  // trial.
  for (std::int32_t version = 1; version <= maxVersion; ++version)
    if (Fits(text, version))
      return version;
  return 0;
}

} // namespace qrapp
