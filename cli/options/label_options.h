// The options of a label sheet run: which sheet, where to start on it, how
// the printer's offset is corrected, and what else is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "label_fit.h"

namespace qrcli {

// The smallest module a label's symbol gets unless --min-module-mm says
// otherwise: what office laser and ink-jet printers still print readably.
inline constexpr double DefaultMinModuleMm = 0.25;
// The fewest printer dots a module spans at --dpi.
inline constexpr int MinModuleDots = 2;

struct TLabelOptions {
  std::optional<std::string> Template; // --labels: a built-in sheet, "BRAND PART" or a file
  std::optional<std::string> Grid;     // --labels-grid: a sheet described in one line
  std::optional<std::string> ListWord; // --labels-list: "" lists every sheet
  std::optional<int> Start;            // the first label used on the first sheet, from 1
  double OffsetX = 0, OffsetY = 0;     // millimetres, right and down
  bool OffsetGiven = false;
  bool Calibration = false;           // one page of label outlines and rulers
  bool Outlines = false;              // the label edges drawn on every sheet
  std::optional<std::string> Printer; // --print: "" the default printer
  std::optional<qrlayout::TCaptionSide> Caption;
  std::optional<double> MinModuleMm;    // the smallest module made; none: DefaultMinModuleMm
  std::optional<int> Count;             // --labels-count: labels of the one TEXT
  std::optional<std::int64_t> SeqStart; // the first label's {seq}; none: 1
  std::optional<int> SeqWidth;          // {seq}'s least digits, zero-padded; none: 1

  // Whether the run writes label sheets.
  bool Active() const { return Template || Grid; }
  bool operator==(const TLabelOptions&) const = default;
};

} // namespace qrcli
