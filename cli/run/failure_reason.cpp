/*
 * Turns a generation that stopped into one line: the piece at fault, why it could not be made and
 * what would hold it. DescribeFailure first looks for bytes the chosen mode cannot write, which no
 * larger symbol would cure, and only then reports a lack of room with FitAdvice appended. The
 * advice comes from trial fits: each helper varies a copy of the encoder's settings and asks
 * AllPiecesFit, so the settings of the failed run stay in place for the message.
 */
#include "failure_reason.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "character_classes.h"
#include "symbol_names.h"

namespace qrcli {
namespace {

// Only printable ASCII is shown as a character too: 0x61 gives "0x61 'a'", while a line feed gives
// just "0x0A" and cannot break the message.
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
qr::TSymbolChoice Current(const qr::TQREncoder& encoder) {
  return {encoder.Version(), encoder.Eclevel(), encoder.Emode(), encoder.Segmentation()};
}

// The smallest larger version at the same level and mode.
std::optional<std::string> LargerVersion(qr::TQREncoder& encoder) {
  qr::TSymbolChoice c = Current(encoder);
  // Starts one above the current version, so at MaxVersion nothing is tried and the result is
  // empty.
  for (++c.Version; c.Version <= qr::MaxVersion; ++c.Version) {
    if (encoder.AllPiecesFit(c))
      return qr::SymbolName(c.Version, c.Eclevel);
  }
  return std::nullopt;
}

// The nearest lower level at the same version and mode.
std::optional<std::string> LowerLevel(qr::TQREncoder& encoder) {
  qr::TSymbolChoice c = Current(encoder);
  // From level 2 this tries 1, then 0; at level 0 there is nothing lower to offer.
  for (--c.Eclevel; c.Eclevel >= 0; --c.Eclevel) {
    if (encoder.AllPiecesFit(c))
      return qr::SymbolName(c.Version, c.Eclevel);
  }
  return std::nullopt;
}

// Mixed modes with the fewest bits, when they were not in use.
std::optional<std::string> OtherMode(qr::TQREncoder& encoder) {
  qr::TSymbolChoice c = Current(encoder);
  // A mode below 0 mixes modes, so only optimal mixing already in use leaves nothing to try.
  if (c.Emode < 0 && c.Segmentation == qr::sgOptimal)
    return std::nullopt;
  c.Emode = -1;
  c.Segmentation = qr::sgOptimal;
  if (!encoder.AllPiecesFit(c))
    return std::nullopt;
  return qr::SymbolName(c.Version, c.Eclevel) + " with --emode optimal";
}

} // namespace

// The payload's longest field to shorten, by about the bytes over what
// version 40 holds at the level in byte mode.
std::string ShortenAdvice(const qr::TQREncoder& encoder, const TSymbolData& data) {
  const auto& level = qr::VersionSpecs()[qr::MaxVersion].Levels[std::size_t(encoder.Eclevel())];
  // The UTF-8 ECI header takes two bytes of room.
  const std::int64_t room = level.MaxChars[qr::miByte] - (data.Charset == qr::chsUTF8 ? 2 : 0);
  // With room for 2951 bytes, a payload of 3000 is 49 over. The floor of 1 keeps the advice from
  // naming zero or a negative number.
  const std::int64_t over = std::max<std::int64_t>(1, std::int64_t(data.Bytes.size()) - room);
  return "; shorten " + data.LongestField + " (" + std::to_string(data.LongestFieldBytes) +
         " bytes, the payload's longest field) by about " + std::to_string(over) + " bytes";
}

std::string FitAdvice(qr::TQREncoder& encoder, bool versionSearched, const TSymbolData* data) {
  std::vector<std::string> fits;
  if (!versionSearched) {
    if (auto larger = LargerVersion(encoder))
      fits.push_back(*larger);
  }
  if (auto lower = LowerLevel(encoder))
    fits.push_back(*lower);
  if (auto other = OtherMode(encoder))
    fits.push_back(*other);
  if (fits.empty()) {
    if (data != nullptr && !data->LongestField.empty())
      return ShortenAdvice(encoder, *data);
    return encoder.Mode() == qr::qrSingle ? "; the data needs more than one symbol (--count)"
                                          : "; the data needs more pieces (--count)";
  }
  std::string advice = "; fits " + fits[0];
  for (std::size_t i = 1; i < fits.size(); ++i)
    advice += ", or " + fits[i];
  return advice;
}

std::string DescribeFailure(TSymbolSet& symbols, bool versionSearched, const TSymbolData& data) {
  qr::TQREncoder& encoder = *symbols.Encoder;
  const int k = symbols.PieceNo;
  const std::span<const std::uint8_t> piece = encoder.PieceBytes(k);
  const std::string which = "piece " + std::to_string(k) + " of " + std::to_string(encoder.Count());

  // Comes before the byte test so that the message blames the character set, not a single byte.
  if (encoder.Emode() == qr::miKanji && symbols.Charset == qr::chsUTF8)
    return which + " cannot be written in Kanji mode, which holds only Shift_JIS text, not UTF-8";
  if (encoder.Emode() >= 0) {
    // The position counts from 1 and 0 means every byte can be written, hence the at - 1 below.
    if (const std::size_t at = qr::FirstUnwritableByte(piece, encoder.Emode()); at > 0) {
      return which + " cannot be written in " + std::string(qr::ModeName(encoder.Emode())) +
             " mode (byte " + std::to_string(at) + " of the piece is " + ShowByte(piece[at - 1]) +
             ")";
    }
  }
  return which + " does not fit " + (versionSearched ? "even version " : "version ") +
         qr::SymbolName(encoder.Version(), encoder.Eclevel()) + " (" +
         std::to_string(piece.size()) + " bytes)" + FitAdvice(encoder, versionSearched, &data);
}

} // namespace qrcli
