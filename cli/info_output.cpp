/*
 * Writes a code's settings and results as Name=value lines in a fixed order, with the level and
 * mode numbers used as indexes into letters and words.
 */
#include "info_output.h"

namespace qrcli {

void WriteInfo(std::ostream& out, const qr::TQRCode& code) {
  // Mode() is the index, so 0 prints single and 2 prints plus.
  static constexpr const char* ModeNames[] = {"single", "connect", "plus"};
  out << "Version=" << code.Version() << '\n'
      << "Eclevel="
      << "LMQH"[code.Eclevel()] << '\n'
      << "EmodeR=" << code.EmodeR() << '\n'
      << "MasktypeR=" << code.MasktypeR() << '\n'
      << "Mode=" << ModeNames[code.Mode()] << '\n'
      << "Count=" << code.Count() << '\n'
      << "Parity=" << code.Parity() << '\n'
      << "Len=" << code.Len() << '\n'
      << "Capacity=" << code.Capacity() << '\n'
      << "SymbolDisped=" << (code.SymbolDisped() ? "true" : "false") << '\n';
}

} // namespace qrcli
