/*
 * Runs the encoder through its whole sequence for one symbol, and bisects over character starts to
 * find the longest prefix that run accepts. Each build replaces the text and settings held by the
 * caller's encoder, so after a search the chosen prefix has to be built once more.
 */
#include "symbol_builder.h"

#include <algorithm>
#include <vector>

#include "sample_text.h"

namespace qrtest {
namespace {

// Byte offsets where a character starts, and the end of the text.
std::vector<size_t> CharacterBoundaries(const std::string& text) {
  std::vector<size_t> b;
  size_t i = 0;
  while (i < text.size()) {
    b.push_back(i);
    i += IsKanjiLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  b.push_back(std::min(i, text.size()));
  return b;
}

} // namespace

bool BuildSingle(qr::TQREncoder& e, const std::string& text, const TSymbolSettings& s) {
  e.SetCode(text);
  e.SetMode(qr::qrSingle);
  e.SetCount(1);
  e.SetVersion(s.Version);
  e.SetEclevel(s.Eclevel);
  e.SetEmode(s.Emode);
  e.SetMasktype(s.Masktype);
  e.LoadCode();
  e.DivideData();
  e.CheckParameters();
  return e.FillPiece(1) && e.BuildSymbol();
}

std::string LongestFittingPrefix(qr::TQREncoder& e, const std::string& text,
                                 const TSymbolSettings& s) {
  // Bisect on whole characters; boundary lo always fits.
  const std::vector<size_t> bounds = CharacterBoundaries(text);
  size_t lo = 0;
  size_t hi = bounds.size() - 1;
  while (lo < hi) {
    // Rounding up makes lo = mid advance: with lo 3 and hi 4, mid is 4, where rounding down would
    // give 3 and loop forever.
    const size_t mid = lo + (hi - lo + 1) / 2;
    if (BuildSingle(e, text.substr(0, bounds[mid]), s)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  const std::string prefix = text.substr(0, bounds[lo]);
  // The last probe may have been a longer prefix that failed.
  BuildSingle(e, prefix, s);
  return prefix;
}

} // namespace qrtest
