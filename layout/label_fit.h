// What goes where inside one label: the symbol at the largest module size
// that fits (or the size asked for) and its captions, wrapped to the
// label's width and made smaller until they fit. Millimetres and points.
#pragma once

#include <string>
#include <vector>

#include "caption_wrap.h"
#include "sheet_layout.h"

namespace qrlayout {

enum class TCaptionSide { Below, Beside };

inline constexpr double MinCaptionPt = 4;
// The smallest module a label's symbol is drawn with, given or fitted: a
// label too small for it gets no symbol, not one no printer can make.
inline constexpr double MinModuleMm = 0.01;
inline constexpr double CaptionStepPt = 0.5;
// A caption line's height, and its baseline below the line's top, in sizes.
inline constexpr double LineHeightEm = 1.2;
inline constexpr double BaselineEm = 0.95;

struct TLabelRequest {
  int Modules = 0;     // the symbol's width with its quiet zone
  int ModulesHigh = 0; // its height, when not Modules (rMQR)
  double ModuleMm = 0; // 0: the largest that fits
  TCaptionSide Side = TCaptionSide::Below;
  std::u32string Above; // beside the symbol, the lines before Below's
  std::u32string Below;
  double SizePt = 9; // the caption's size; smaller only when it does not fit
  // The smallest module that prints readably (0: none): the caption gives
  // way before the symbol goes under it, and a label that cannot hold its
  // symbol at it is not made.
  double MinModuleMm = 0;
};

struct TCaptionLine {
  std::u32string Text;
  double X = 0, Baseline = 0;
};

struct TLabelFit {
  TRectMm Symbol; // with its quiet zone
  double ModuleMm = 0;
  double CaptionPt = 0;
  std::vector<TCaptionLine> Lines;
  // Why the label is not as asked, or empty: a symbol too large for it or
  // whose modules would be under the floor (nothing is placed), or a
  // caption that does not fit even at the smallest size (the symbol is
  // placed alone).
  std::string Problem;
  bool SymbolPlaced() const { return ModuleMm > 0; }
};

// A caption below may take up to half the height inside the label, one
// beside up to half the width; more (at a smaller size, or on the other
// side) only when the symbol's modules would otherwise be under
// MinModuleMm.
TLabelFit FitLabel(const TRectMm& inner, const TLabelRequest& request, const TAdvance& advance);

} // namespace qrlayout
