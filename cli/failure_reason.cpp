#include "failure_reason.h"

#include <cstdio>

namespace qrcli {
namespace {

bool IsAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         std::string_view(" $%*+-./:").find(char(c)) != std::string_view::npos;
}

bool InTrailRange(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Two bytes inside the Kanji ranges 0x8140-0x9FFC and 0xE040-0xEBBF.
bool IsKanjiPair(unsigned char lead, unsigned char trail) {
  const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB);
  return leadOk && InTrailRange(trail) && !(lead == 0xEB && trail > 0xBF);
}

int FirstNonKanji(std::string_view piece) {
  for (std::size_t i = 0; i < piece.size(); i += 2) {
    if (i + 1 >= piece.size())
      return static_cast<int>(i) + 1;
    if (!IsKanjiPair(static_cast<unsigned char>(piece[i]),
                     static_cast<unsigned char>(piece[i + 1]))) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

template <typename Allowed> int FirstNotAllowed(std::string_view piece, Allowed allowed) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (!allowed(static_cast<unsigned char>(piece[i])))
      return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string ShowByte(unsigned char b) {
  char text[16];
  if (b >= 0x20 && b < 0x7F) {
    std::snprintf(text, sizeof text, "0x%02X '%c'", b, b);
  } else {
    std::snprintf(text, sizeof text, "0x%02X", b);
  }
  return text;
}

std::string_view PieceBytes(const qr::TQREncoder& e, int k) {
  const auto begin = static_cast<std::size_t>(e.FOffsets[k - 1]);
  const auto end = static_cast<std::size_t>(e.FOffsets[k]);
  return {reinterpret_cast<const char*>(e.FData.data()) + begin, end - begin};
}

} // namespace

int FirstUnwritableByte(std::string_view piece, int mode) {
  switch (mode) {
  case qr::miNumeric:
    return FirstNotAllowed(piece, [](unsigned char c) { return c >= '0' && c <= '9'; });
  case qr::miAlphanumeric:
    return FirstNotAllowed(piece, IsAlphanumeric);
  case qr::miKanji:
    return FirstNonKanji(piece);
  default:
    return 0; // byte mode writes any byte
  }
}

std::string DescribeFailure(const qr::TQRCode& code, bool versionSearched) {
  static constexpr const char* ModeNames[] = {"numeric", "alphanumeric", "byte", "Kanji"};
  const qr::TQREncoder& e = code.Encoder();
  const int k = e.FPieceNo;
  const std::string_view piece = PieceBytes(e, k);
  const std::string which = "piece " + std::to_string(k) + " of " + std::to_string(code.Count());

  if (code.Emode() >= 0) {
    if (const int at = FirstUnwritableByte(piece, code.Emode()); at > 0) {
      return which + " cannot be written in " + ModeNames[code.Emode()] + " mode (byte " +
             std::to_string(at) + " of the piece is " +
             ShowByte(static_cast<unsigned char>(piece[static_cast<std::size_t>(at - 1)])) + ")";
    }
  }
  const std::string version = std::to_string(code.Version()) + "-" + "LMQH"[code.Eclevel()];
  return which + " does not fit " + (versionSearched ? "even version " : "version ") + version +
         " (" + std::to_string(piece.size()) + " bytes)";
}

} // namespace qrcli
