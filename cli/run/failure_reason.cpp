#include "failure_reason.h"

#include <cstdio>
#include <vector>

#include "character_classes.h"
#include "symbol_names.h"

namespace qrcli {
namespace {

std::string ShowByte(unsigned char b) {
  char text[16];
  if (b >= 0x20 && b < 0x7F) {
    std::snprintf(text, sizeof text, "0x%02X '%c'", b, b);
  } else {
    std::snprintf(text, sizeof text, "0x%02X", b);
  }
  return text;
}

// The settings of the last run, as a choice to vary.
qr::TSymbolChoice Current(const qr::TQRCode& code) {
  return {code.Version(), code.Eclevel(), code.Emode(), code.Segmentation()};
}

// The smallest larger version at the same level and mode.
std::optional<std::string> LargerVersion(qr::TQRCode& code) {
  qr::TSymbolChoice c = Current(code);
  for (++c.Version; c.Version <= qr::MaxVersion; ++c.Version) {
    if (code.AllPiecesFit(c))
      return qr::SymbolName(c.Version, c.Eclevel);
  }
  return std::nullopt;
}

// The nearest lower level at the same version and mode.
std::optional<std::string> LowerLevel(qr::TQRCode& code) {
  qr::TSymbolChoice c = Current(code);
  for (--c.Eclevel; c.Eclevel >= 0; --c.Eclevel) {
    if (code.AllPiecesFit(c))
      return qr::SymbolName(c.Version, c.Eclevel);
  }
  return std::nullopt;
}

// Mixed modes with the fewest bits, when they were not in use.
std::optional<std::string> OtherMode(qr::TQRCode& code) {
  qr::TSymbolChoice c = Current(code);
  if (c.Emode < 0 && c.Segmentation == qr::sgOptimal)
    return std::nullopt;
  c.Emode = -1;
  c.Segmentation = qr::sgOptimal;
  if (!code.AllPiecesFit(c))
    return std::nullopt;
  return qr::SymbolName(c.Version, c.Eclevel) + " with --emode optimal";
}

} // namespace

std::string FitAdvice(qr::TQRCode& code, bool versionSearched) {
  std::vector<std::string> fits;
  if (!versionSearched) {
    if (auto larger = LargerVersion(code))
      fits.push_back(*larger);
  }
  if (auto lower = LowerLevel(code))
    fits.push_back(*lower);
  if (auto other = OtherMode(code))
    fits.push_back(*other);
  if (fits.empty()) {
    return code.Mode() == qr::qrSingle ? "; the data needs more than one symbol (--count)"
                                       : "; the data needs more pieces (--count)";
  }
  std::string advice = "; fits " + fits[0];
  for (std::size_t i = 1; i < fits.size(); ++i)
    advice += ", or " + fits[i];
  return advice;
}

std::string DescribeFailure(qr::TQRCode& code, bool versionSearched) {
  const int k = code.PieceNo();
  const std::span<const std::uint8_t> piece = code.Encoder().PieceBytes(k);
  const std::string which = "piece " + std::to_string(k) + " of " + std::to_string(code.Count());

  if (code.Emode() == qr::miKanji && code.Charset() == qr::chsUTF8)
    return which + " cannot be written in Kanji mode, which holds only Shift_JIS text, not UTF-8";
  if (code.Emode() >= 0) {
    if (const std::size_t at = qr::FirstUnwritableByte(piece, code.Emode()); at > 0) {
      return which + " cannot be written in " + std::string(qr::ModeName(code.Emode())) +
             " mode (byte " + std::to_string(at) + " of the piece is " + ShowByte(piece[at - 1]) +
             ")";
    }
  }
  return which + " does not fit " + (versionSearched ? "even version " : "version ") +
         qr::SymbolName(code.Version(), code.Eclevel()) + " (" + std::to_string(piece.size()) +
         " bytes)" + FitAdvice(code, versionSearched);
}

} // namespace qrcli
