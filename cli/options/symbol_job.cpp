#include "symbol_job.h"

#include <algorithm>

#include "cli_limits.h"
#include "option_checks.h"
#include "text_forms.h"

namespace qrcli {
namespace {

// A series takes at least two pieces, and connect at most what its header numbers.
std::int32_t CountFor(qr::TQRMode mode, std::int32_t count) {
  switch (mode) {
  case qr::qrConnect:
    return std::clamp(count, 2, qr::MaxConnectCount);
  case qr::qrPlus:
    return std::clamp(count, 2, qr::MaxCount);
  default:
    return 1;
  }
}

TEncoding EncodingOf(const TCliOptions& o) {
  TEncoding e;
  e.Binary = o.Binary;
  if (o.Mode) {
    e.Mode = *o.Mode;
    e.Count = CountFor(e.Mode, e.Count);
  }
  e.Count = o.Count.value_or(e.Count); // a count given stands as it is
  e.Column = o.Column.value_or(e.Column);
  e.Version = o.Version;
  e.Eclevel = o.Eclevel.value_or(e.Eclevel);
  // Automatic mode takes the fewest-bits division unless --emode auto asks for the rule.
  const int emode = o.Emode.value_or(EmodeOptimal);
  e.Emode = emode == EmodeOptimal ? -1 : emode;
  e.Segmentation = emode == EmodeOptimal ? qr::sgOptimal : qr::sgRule;
  e.Masktype = o.Masktype.value_or(e.Masktype);
  return e;
}

qr::TSheetLayout LayoutOf(const TCliOptions& o) {
  qr::TSheetLayout l;
  l.Pxmag = o.Pxmag.value_or(l.Pxmag);
  l.SpaceUp = o.SpaceUp.value_or(l.SpaceUp);
  l.SpaceDown = o.SpaceDown.value_or(l.SpaceDown);
  l.SpaceLeft = o.SpaceLeft.value_or(l.SpaceLeft);
  l.SpaceRight = o.SpaceRight.value_or(l.SpaceRight);
  return l;
}

// Shapes, the finder colour and the logo; the logo's size is chosen once
// the symbol is known, unless given.
qr::TDrawingStyle StyleOf(const TCliOptions& o) {
  qr::TDrawingStyle style;
  if (!o.IsStyled())
    return style;
  style.ModuleShape = o.ModuleShape.value_or(qr::TModuleShape::Square);
  style.FinderShape = o.FinderShape.value_or(qr::TFinderShape::Square);
  style.FinderColor = o.FinderColor;
  style.Logo = o.Logo;
  style.LogoPercent = o.LogoPercent.value_or(0);
  style.LogoMargin = o.LogoMargin.value_or(DefaultLogoMargin);
  return style;
}

// Comments are drawn in Shift_JIS.
std::string DrawnComment(const std::optional<std::string>& comment, const char* option) {
  return comment ? DrawnTextToShiftJis(*comment, option) : std::string();
}

qr::TSheetPlan SheetOf(const TCliOptions& o) {
  qr::TSheetPlan plan;
  plan.Layout = LayoutOf(o);
  plan.SymbolColor = o.SymbolColor.value_or(plan.SymbolColor);
  plan.BackColor = o.BackColor.value_or(plan.BackColor);
  plan.Style = StyleOf(o);
  plan.Comments.Up = DrawnComment(o.CommentUp, "--comment-up");
  plan.Comments.Down = DrawnComment(o.CommentDown, "--comment-down");
  plan.Comments.UpLoc = o.CommentUpLoc.value_or(plan.Comments.UpLoc);
  plan.Comments.DownLoc = o.CommentDownLoc.value_or(plan.Comments.DownLoc);
  plan.Numbering = o.Numbering.value_or(plan.Numbering);
  if (o.FontName)
    plan.Font.Name = DrawnTextToShiftJis(*o.FontName, "--font");
  plan.Font.Size = o.FontSize.value_or(plan.Font.Size);
  plan.Font.Dpi = DpiOf(o); // points on paper at the picture's resolution
  return plan;
}

} // namespace

TSymbolJob JobOf(const TCliOptions& options) {
  TSymbolJob job;
  job.Encoding = EncodingOf(options);
  job.Sheet = SheetOf(options);
  job.Origin = {options.Left.value_or(0), options.Top.value_or(0)};
  job.Angle = options.Angle.value_or(0);
  job.Reverse = options.Reverse;
  job.Transparent = options.Transparent;
  return job;
}

} // namespace qrcli
