/*
 * Decides whether the options of a label sheet run go together, and works out the smallest module
 * allowed. CheckLabels leads: without a sheet it only refuses stray label options; with one it
 * checks where the data comes from, then the output, the symbol options and the module size, and
 * throws EUsageError at the first conflict. It changes no option. StoreLabelOffset is the one
 * function here that writes, and only after both numbers have passed.
 */
#include "label_checks.h"

#include <algorithm>
#include <cmath>

#include "cli_errors.h"
#include "lengths.h"
#include "option_checks.h"
#include "output_names.h"
#include "print_resolution.h"

namespace qrcli {
namespace {

// The label options that need a sheet, by the name the user gave.
void CheckNeedsSheet(const TCliOptions& o) {
  const TLabelOptions& l = o.Labels;
  // The first option given, in this order, is the one named. The offset is known by its flag
  // because 0,0 is a value the user may type and also the default.
  const char* given = l.Start         ? "--start"
                      : l.OffsetGiven ? "--offset-mm"
                      : l.Calibration ? "--calibration"
                      : l.Outlines    ? "--outlines"
                      : l.Printer     ? "--print"
                      : l.Caption     ? "--caption"
                      : l.MinModuleMm ? "--min-module-mm"
                      : l.Count       ? "--labels-count"
                      : l.SeqStart    ? "--seq-start"
                      : l.SeqWidth    ? "--seq-width"
                                      : nullptr;
  if (given != nullptr)
    throw EUsageError(std::string(given) + " is for label sheets: give --labels TEMPLATE or "
                                           "--labels-grid GRID");
}

void CheckOutputFile(const TCliOptions& o) {
  if (o.Pbm)
    throw EUsageError("label sheets are pages, not PBM text: give --output FILE, no --pbm");
  // A printer alone is enough; the checks of the file name below then have nothing to look at.
  if (!o.OutputFile && !o.Labels.Printer)
    throw EUsageError("label sheets need --output FILE (.pdf, or a picture a page as .png, .svg "
                      "or .eps) or --print");
  if (!o.OutputFile)
    return;
  // Taken from the name because CheckOutput sets OutputFormat only after CheckLabels returns;
  // until then it still holds its Png default.
  const qr::TFileFormat format = FormatOfName(*o.OutputFile);
  if (format != qr::TFileFormat::Pdf && format != qr::TFileFormat::Png &&
      format != qr::TFileFormat::Svg && format != qr::TFileFormat::Eps)
    throw EUsageError("label sheets are written as .pdf, or a picture a page as .png, .svg or "
                      ".eps, not " +
                      *o.OutputFile);
  if (o.Labels.Printer && format != qr::TFileFormat::Pdf)
    throw EUsageError("--print sends a PDF: give an --output name ending in .pdf, or none");
}

void CheckOneSymbolALabel(const TCliOptions& o) {
  // --count 1 and --mode single ask for what a label does anyway, so they pass.
  if ((o.Count && *o.Count > 1) || (o.Mode && *o.Mode != qr::qrSingle))
    throw EUsageError("each label holds one symbol: no --count or --mode connect or plus");
  if (o.IsStyled() || o.BackColor || o.Transparent)
    throw EUsageError("labels draw square modules in --color on the paper itself: no --logo, "
                      "--module-shape, --finder-shape, --finder-color, --back or --transparent");
  // Giving one of these is enough to be refused, even --angle 0. Pxmag can only be the user's own
  // here, since the parser skips ResolveModuleSize for labels.
  if (o.Angle || o.Reverse || o.Column || o.Pxmag)
    throw EUsageError("labels place their symbols themselves: no --angle, --reverse, --column or "
                      "--pxmag (--module-mm fixes the module size)");
}

void CheckModuleFloor(const TCliOptions& o) {
  const double floor = ModuleFloorMm(o);
  // The small allowance keeps rounding from refusing a module equal to the floor, such as 0.254 mm
  // at 200 dpi.
  if (o.ModuleMm && *o.ModuleMm < floor - 1e-9)
    throw EUsageError("--module-mm " + qr::DecimalText(*o.ModuleMm, 3) + " is under the " +
                      qr::DecimalText(floor, 3) +
                      " mm a label's module may have (--min-module-mm, and " +
                      std::to_string(MinModuleDots) + " dots at --dpi)");
}

} // namespace

// The larger of two limits, in millimetres. At 600 dpi two dots are about 0.085 mm, so the default
// of 0.25 stands; a .png without --dpi counts as 96 dpi, where two dots are about 0.529 mm and
// win. Other formats without --dpi have no dot limit.
double ModuleFloorMm(const TCliOptions& o) {
  double floor = o.Labels.MinModuleMm.value_or(DefaultMinModuleMm);
  // Checked before the output's format is taken from its name.
  const bool picture = o.OutputFile && FormatOfName(*o.OutputFile) == qr::TFileFormat::Png;
  if (o.Dpi || picture)
    floor = std::max(floor, MinModuleDots * qr::MillimetresPerInch / DpiOf(o));
  return floor;
}

void StoreLabelOffset(TCliOptions& o, const std::string& value) {
  // Without a comma both numbers stay empty and the check below refuses the value.
  const auto comma = value.find(',');
  const std::optional<double> x =
      comma == std::string::npos ? std::nullopt : qrlayout::Decimal(value.substr(0, comma));
  const std::optional<double> y =
      comma == std::string::npos ? std::nullopt : qrlayout::Decimal(value.substr(comma + 1));
  // The limit itself is allowed, so 50 passes. Since this throws before anything is stored, a bad
  // value leaves the offset as it was; "2,-1.5" stores 2 mm right and 1.5 mm up.
  if (!x || !y || std::abs(*x) > MaxOffsetMm || std::abs(*y) > MaxOffsetMm)
    throw EUsageError("--offset-mm takes X,Y in millimetres (right and down, each -50 to 50), "
                      "not '" +
                      value + "'");
  o.Labels.OffsetX = *x;
  o.Labels.OffsetY = *y;
  o.Labels.OffsetGiven = true;
}

void CheckLabels(const TCliOptions& o) {
  const TLabelOptions& l = o.Labels;
  if (!l.Active())
    return CheckNeedsSheet(o);
  if (l.Template && l.Grid)
    throw EUsageError("give either --labels or --labels-grid, not both");
  // Has to go with the next check: this one makes sure a count has its TEXT, and that one lets a
  // TEXT through only with a count.
  if (l.Count && (!o.Text || o.BatchFile))
    throw EUsageError("--labels-count N makes N labels of one TEXT (with {seq} for their "
                      "number): give the TEXT and no --batch");
  if ((o.Text && !l.Count) || o.InputFile || o.WatchClipboard)
    throw EUsageError("labels are filled from --batch FILE (or --labels-count N of one TEXT): "
                      "no TEXT, --input or --watch-clipboard");
  // A calibration page needs no data, so it alone may come without a batch or a count.
  if (!o.BatchFile && !l.Calibration && !l.Count)
    throw EUsageError("labels are filled from --batch FILE (or give --calibration for a test "
                      "page)");
  CheckOutputFile(o);
  CheckOneSymbolALabel(o);
  CheckModuleFloor(o);
}

} // namespace qrcli
