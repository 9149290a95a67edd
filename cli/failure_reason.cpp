/*
 * Builds the one-line message for a generation that stopped: the current piece is tested against
 * the chosen mode first, and if each of its bytes can be written there, the size is blamed
 * instead.
 */
#include "failure_reason.h"

#include <cstdio>

#include "character_classes.h"

namespace qrcli {
namespace {

// Printable ASCII is shown with its character, so 0x41 gives 0x41 'A', while 0x0A gives just the
// hex.
std::string ShowByte(unsigned char b) {
  char text[16];
  if (b >= 0x20 && b < 0x7F) {
    std::snprintf(text, sizeof text, "0x%02X '%c'", b, b);
  } else {
    std::snprintf(text, sizeof text, "0x%02X", b);
  }
  return text;
}

} // namespace

std::string DescribeFailure(const qr::TQRCode& code, bool versionSearched) {
  static constexpr const char* ModeNames[] = {"numeric", "alphanumeric", "byte", "Kanji"};
  const int k = code.PieceNo();
  const std::span<const std::uint8_t> piece = code.Encoder().PieceBytes(k);
  const std::string which = "piece " + std::to_string(k) + " of " + std::to_string(code.Count());

  if (code.Emode() >= 0) {
    // The position counts from 1 and 0 means none, hence at - 1 as the index.
    if (const std::size_t at = qr::FirstUnwritableByte(piece, code.Emode()); at > 0) {
      return which + " cannot be written in " + ModeNames[code.Emode()] + " mode (byte " +
             std::to_string(at) + " of the piece is " + ShowByte(piece[at - 1]) + ")";
    }
  }
  const std::string version = std::to_string(code.Version()) + "-" + "LMQH"[code.Eclevel()];
  return which + " does not fit " + (versionSearched ? "even version " : "version ") + version +
         " (" + std::to_string(piece.size()) + " bytes)";
}

} // namespace qrcli
