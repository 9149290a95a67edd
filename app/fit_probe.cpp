#include "fit_probe.h"

#include "version_choice.h"

namespace qrapp {

TFitProbe::TFitProbe(const qr::TQRCode& code, std::int32_t eclevel)
    : FEncoder(std::make_unique<qr::TQREncoder>()), FCharset(code.Charset()) {
  // The component's own encoder holds the symbol on show, so a second one asks.
  const qr::TQREncoder& settings = code.Encoder();
  FEncoder->SetBinaryOperation(settings.BinaryOperation());
  FEncoder->SetEmode(settings.Emode());
  FEncoder->SetSegmentation(settings.Segmentation());
  FEncoder->SetEclevel(eclevel);
  FEncoder->SetEci(settings.Eci());
}

TFitProbe::~TFitProbe() = default;

bool TFitProbe::Fits(std::string_view text, std::int32_t version) {
  FEncoder->SetCode(text);
  FEncoder->SetVersion(version);
  FEncoder->LoadCode();
  FEncoder->DivideData();
  return FEncoder->PieceFits(1, version);
}

std::int32_t TFitProbe::SmallestVersion(std::string_view text, std::int32_t maxVersion) {
  for (std::int32_t version = 1; version <= maxVersion; ++version)
    if (Fits(text, version))
      return version;
  return 0;
}

std::int32_t TFitProbe::CharactersOver(std::string_view text, std::int32_t version) {
  return CharactersToRemove(
      text, [this, version](std::string_view prefix) { return Fits(prefix, version); },
      FCharset == qr::chsUTF8);
}

} // namespace qrapp
