// A sheet described in one line of text, for stock no template names:
//   "A4 3x8 margins 8.5,13 gap 2.5,0"
// the paper, columns x rows, then any of: margins LEFT,TOP (the first
// label's corner; the labels fill the page between equal margins unless a
// size is given), gap X,Y (between labels), size W,H (of a label), round R
// (corner radius) and padding P (kept clear inside each label). Lengths in
// millimetres. The paper is a name (A4, Letter) or WxH in millimetres.
#pragma once

#include <string_view>

#include "sheet_layout.h"

namespace qrlayout {

// Throws std::invalid_argument saying what is wrong, also for a grid whose
// labels do not fit the page.
TSheetLayout GridSheet(std::string_view text);

} // namespace qrlayout
