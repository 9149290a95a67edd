/*
 * Copies the options into the component in three steps: symbol, comments, sheet. An option that
 * was not given makes no call, except that the encoding mode and segmentation are written every
 * time.
 */
#include "symbol_setup.h"

#include "data_input.h"

namespace qrcli {
namespace {

void ApplySymbolSettings(qr::TQRCode& code, const TCliOptions& o) {
  if (o.Eclevel)
    code.SetEclevel(*o.Eclevel);
  // Automatic mode takes the fewest-bits division unless --emode auto asks for the rule.
  const int emode = o.Emode.value_or(EmodeOptimal);
  // EmodeOptimal is not passed to the component: it becomes -1 with sgOptimal, while any other
  // value goes through unchanged with sgRule. Both setters have to agree on the case.
  code.SetEmode(emode == EmodeOptimal ? -1 : emode);
  code.SetSegmentation(emode == EmodeOptimal ? qr::sgOptimal : qr::sgRule);
  if (o.Masktype)
    code.SetMasktype(*o.Masktype);
  // Mode first: choosing a mode moves Count into the mode's range.
  if (o.Mode)
    code.SetMode(*o.Mode);
  if (o.Count)
    code.SetCount(*o.Count);
  if (o.Pxmag)
    code.SetPxmag(*o.Pxmag);
  // A plain flag can only switch the setting on; without it the component's value stays, even if
  // that is already true.
  if (o.Binary)
    code.SetBinaryOperation(true);
}

void ApplyComments(qr::TQRCode& code, const TCliOptions& o) {
  if (o.CommentUp)
    code.SetCommentUp(ToShiftJis(*o.CommentUp, "--comment-up"));
  if (o.CommentDown)
    code.SetCommentDown(ToShiftJis(*o.CommentDown, "--comment-down"));
  if (o.CommentUpLoc)
    code.SetCommentUpLoc(*o.CommentUpLoc);
  if (o.CommentDownLoc)
    code.SetCommentDownLoc(*o.CommentDownLoc);
  if (o.Numbering)
    code.SetNumbering(*o.Numbering);
  if (o.FontName || o.FontSize) {
    // Starts from the current font, so that giving only a name keeps the size and giving only a
    // size keeps the name.
    qr::TFont font = code.ComFont();
    if (o.FontName)
      font.Name = ToShiftJis(*o.FontName, "--font");
    if (o.FontSize)
      font.Size = *o.FontSize;
    code.SetComFont(&font);
  }
}

void ApplySheetSettings(qr::TQRCode& code, const TCliOptions& o) {
  if (o.Angle)
    code.SetAngle(*o.Angle);
  if (o.Reverse)
    code.SetReverse(true);
  if (o.Column)
    code.SetColumn(*o.Column);
  if (o.SymbolColor)
    code.SetSymbolColor(*o.SymbolColor);
  if (o.BackColor)
    code.SetBackColor(*o.BackColor);
  if (o.Transparent)
    code.SetTransparent(true);
  if (o.SpaceUp)
    code.SetSymbolSpaceUp(*o.SpaceUp);
  if (o.SpaceDown)
    code.SetSymbolSpaceDown(*o.SpaceDown);
  if (o.SpaceLeft)
    code.SetSymbolSpaceLeft(*o.SpaceLeft);
  if (o.SpaceRight)
    code.SetSymbolSpaceRight(*o.SpaceRight);
  if (o.Left)
    code.SetSymbolLeft(*o.Left);
  if (o.Top)
    code.SetSymbolTop(*o.Top);
}

} // namespace

// Text conversion in ApplyComments can throw, which leaves the symbol settings already written and
// the sheet settings untouched.
void ApplySettings(qr::TQRCode& code, const TCliOptions& options) {
  ApplySymbolSettings(code, options);
  ApplyComments(code, options);
  ApplySheetSettings(code, options);
}

} // namespace qrcli
