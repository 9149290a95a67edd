/*
 * Each guard saves a component flag when built and writes the field back directly when destroyed,
 * so ending a scope does not itself regenerate the picture.
 */
#include "paint_pause.h"

namespace qr {

TPaintPause::TPaintPause(TQRCode& code) : FCode(code), FEnabled(code.FSymbolEnabled) {
  FCode.FSymbolEnabled = false;
}

TPaintPause::~TPaintPause() {
  if (!FResumed)
    FCode.FSymbolEnabled = FEnabled;
}

void TPaintPause::Resume() {
  // Set before the write, so an exception from the regeneration does not make the destructor
  // restore the flag a second time.
  FResumed = true;
  FCode.SetSymbolEnabled(FEnabled);
}

TBuildOnly::TBuildOnly(TQRCode& code) : FCode(code), FDebug(code.FSymbolDebug) {
  FCode.FSymbolDebug = true;
}

TBuildOnly::~TBuildOnly() {
  FCode.FSymbolDebug = FDebug;
}

TFitOnly::TFitOnly(TQRCode& code) : FBuildOnly(code), FCode(code), FFitOnly(code.FFitOnly) {
  FCode.FFitOnly = true;
}

TFitOnly::~TFitOnly() {
  FCode.FFitOnly = FFitOnly;
}

} // namespace qr
