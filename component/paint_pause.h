// Scoped guards for batches of property writes.
//
// Every property write regenerates the picture. A caller that writes several
// properties pauses painting for the batch and regenerates once at the end;
// the guards put the flags back on every path, an exception included.
#pragma once

#include "qrcode.h"

namespace qr {

// Switches SymbolEnabled off for the scope. Resume() switches it back on,
// which regenerates once; leaving the scope without Resume() (an exception)
// restores the earlier value without regenerating.
class TPaintPause {
public:
  explicit TPaintPause(TQRCode& code);
  ~TPaintPause();
  TPaintPause(const TPaintPause&) = delete;
  TPaintPause& operator=(const TPaintPause&) = delete;

  // Restores SymbolEnabled through its write: regenerates when it was on.
  void Resume();

private:
  TQRCode& FCode;
  bool FEnabled;
  bool FResumed = false;
};

// Builds symbols without drawing them (SymbolDebug on) for the scope, and
// restores SymbolDebug at its end.
class TBuildOnly {
public:
  explicit TBuildOnly(TQRCode& code);
  ~TBuildOnly();
  TBuildOnly(const TBuildOnly&) = delete;
  TBuildOnly& operator=(const TBuildOnly&) = delete;

private:
  TQRCode& FCode;
  bool FDebug;
};

// Like TBuildOnly, but a run only encodes each piece's data to learn whether
// it fits, and sizes no picture: for a caller that then builds each symbol
// once itself (ForEachSymbol). SymbolDisped and PieceNo say what a building
// run would; the module matrices and MasktypeR are not those of the pieces.
class TFitOnly {
public:
  explicit TFitOnly(TQRCode& code);
  ~TFitOnly();
  TFitOnly(const TFitOnly&) = delete;
  TFitOnly& operator=(const TFitOnly&) = delete;

private:
  TBuildOnly FBuildOnly;
  TQRCode& FCode;
  bool FFitOnly;
};

} // namespace qr
