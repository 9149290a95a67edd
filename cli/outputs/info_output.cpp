/*
 * Prints the encoder's settings and results as lines in a fixed order, taking the character set
 * and whether everything fitted from the symbol set. The encoder is dereferenced unchecked, so it
 * must exist by then.
 */
#include "info_output.h"

#include "symbol_names.h"

namespace qrcli {
namespace {

// How the pieces were divided into segments: one fixed mode, or which division.
const char* SegmentationName(const qr::TQREncoder& code) {
  // A negative mode means automatic, and only then does the kind of division matter.
  if (code.Emode() >= 0)
    return "fixed";
  return code.Segmentation() == qr::sgOptimal ? "optimal" : "rule";
}

} // namespace

void WriteInfo(std::ostream& out, const TSymbolSet& symbols) {
  const qr::TQREncoder& code = *symbols.Encoder;
  // Indexed by the mode's numeric value, so the names must stay in the order of the TQRMode
  // values.
  static constexpr const char* ModeNames[] = {"single", "connect", "plus"};
  out << "Symbol=qr\n"
      << "Version=" << code.Version() << '\n'
      << "Eclevel=" << qr::LevelLetter(code.Eclevel()) << '\n'
      << "EmodeR=" << code.EmodeR() << '\n'
      << "Segmentation=" << SegmentationName(code) << '\n'
      << "MasktypeR=" << code.MasktypeR() << '\n'
      << "Mode=" << ModeNames[code.Mode()] << '\n'
      << "Count=" << code.Count() << '\n'
      << "Parity=" << code.Parity() << '\n'
      << "Len=" << code.Len() << '\n'
      << "Charset=" << (symbols.Charset == qr::chsUTF8 ? "utf8" : "sjis") << '\n'
      << "Capacity=" << code.Capacity() << '\n'
      << "SymbolDisped=" << (symbols.AllFit ? "true" : "false") << '\n';
}

} // namespace qrcli
