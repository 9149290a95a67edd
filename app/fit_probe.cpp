#include "fit_probe.h"

#include <memory>

#include "version_choice.h"

namespace qrapp {

std::int32_t CharactersOverVersion(const qr::TQRCode& code, std::string_view text,
                                   std::int32_t version) {
  // An encoder of its own: the component's holds the symbol on show.
  const qr::TQREncoder& settings = code.Encoder();
  auto probe = std::make_unique<qr::TQREncoder>();
  probe->FBinaryOperation = settings.FBinaryOperation;
  probe->FEclevel = settings.FEclevel;
  probe->FEmode = settings.FEmode;
  probe->FSegmentation = settings.FSegmentation;
  probe->FDoubleByteRule = settings.FDoubleByteRule;
  probe->FVersion = version;
  return CharactersToRemove(text, [&probe, version](std::string_view prefix) {
    probe->FCode = prefix;
    probe->LoadCode();
    probe->DivideData();
    return probe->PieceFits(1, version);
  });
}

} // namespace qrapp
