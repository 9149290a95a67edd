#include "form_layout.h"

namespace qrapp {
namespace {

using enum TControlClass;
using enum TControlFont;

constexpr TWindowLayout WindowLayout = {212, 102, 562, 548, u8"QRコード作成", U"ＭＳ Ｐゴシック",
                                        12};

// Id, name, class, parent, left, top, width, height, caption, font, font pixels,
// visible at start, tab order, flags.
// clang-format off
constexpr TControlLayout Controls[] = {
    {ciLabelVerNum, "LabelVerNum", Label, ciNone, 483, 178, 22, 21, u8"1", WhiteOnBlack, 21, false, -1, cfGrowLeft},
    {ciLabelCapExp, "LabelCapExp", Label, ciNone, 24, 180, 453, 16, u8"手持ちのScannerで読ませてみて、もしダメなら数字を適当に変更→",
     Black, 16, false, -1, cfNone},
    {ciQRCode1, "QRCode1", SymbolView, ciNone, 48, 220, 58, 58, u8"", Window, 0, false, -1, cfNone},
    // In the symbol's place when there is no symbol: why, and what to do.
    {ciLabelNoSymbol, "LabelNoSymbol", Label, ciNone, 48, 220, 500, 48, u8"", Black, 16, false, -1, cfWordWrap},
    // The symbol's size on paper, above it.
    {ciLabelSizeMm, "LabelSizeMm", Label, ciNone, 48, 200, 420, 16, u8"", Black, 12, false, -1, cfNone},
    // What became of the last print, at the foot of the window.
    {ciLabelStatus, "LabelStatus", Label, ciNone, 8, 526, 546, 16, u8"", Black, 12, false, -1, cfNone},
    {ciLabelQRSZ, "LabelQRSZ", Label, ciNone, 8, 4, 4, 12, u8"", WhiteOnBlack, 12, true, -1, cfAutoSize},
    {ciMemo1, "Memo1", Memo, ciNone, 8, 24, 360, 121, u8"", Window, 0, true, 0, cfNone},
    {ciGroupBox1, "GroupBox1", GroupBox, ciNone, 376, 60, 179, 45, u8"サイズ変更", Black, 12, false, 1, cfNone},
    {ciRadioButton1, "RadioButton1", RadioButton, ciGroupBox1, 4, 18, 45, 17, u8"最小", Black, 12, true, 0, cfNone},
    {ciRadioButton2, "RadioButton2", RadioButton, ciGroupBox1, 68, 18, 45, 17, u8"2倍", Black, 12, true, 1, cfChecked},
    {ciRadioButton3, "RadioButton3", RadioButton, ciGroupBox1, 124, 18, 45, 17, u8"3倍", Black, 12, true, 2, cfNone},
    {ciBtnUpDn0, "BtnUpDn0", Button, ciNone, 505, 177, 25, 22, u8"↓", Window, 0, false, 2, cfNone},
    {ciBtnUpDn1, "BtnUpDn1", Button, ciNone, 530, 177, 25, 22, u8"↑", Window, 0, false, 3, cfNone},
    {ciBtnQR, "BtnQR", Button, ciNone, 376, 24, 80, 30, u8"←の文字列でQRCode作成", Window, 0, true, 4, cfWordWrap},
    {ciBtnClear, "BtnClear", Button, ciNone, 144, 144, 75, 20, u8"Clear", Window, 0, false, 5, cfNone},
    {ciBtnSave, "BtnSave", Button, ciNone, 475, 24, 80, 30, u8"保存", Window, 0, false, 6, cfNone},
    {ciBtnPRT, "BtnPRT", Button, ciNone, 475, 112, 80, 30, u8"印刷", Window, 0, false, 7, cfNone},
    {ciBtnAppClose, "BtnAppClose", Button, ciNone, 376, 112, 80, 30, u8"閉じる", Window, 0, true, 8, cfNone},
    // The payload forms' menu, under the close button.
    {ciBtnPayload, "BtnPayload", Button, ciNone, 376, 148, 80, 24, u8"定型入力", Window, 0, true, 9, cfNone},
    // Label sheets, under the print button.
    {ciBtnLabels, "BtnLabels", Button, ciNone, 475, 148, 80, 24, u8"ラベル印刷…", Window, 0, true, 10, cfNone},
    // The save dialog is made when Save is clicked; it has no place in the window.
};
// clang-format on

// Each row sits at the index of its id, so that a control is found by its id.
constexpr bool RowsInIdOrder() {
  for (std::size_t i = 0; i < std::size(Controls); ++i)
    if (Controls[i].Id != i)
      return false;
  return std::size(Controls) == ControlCount;
}
static_assert(RowsInIdOrder(), "the controls' rows must follow the order of TControlId");

} // namespace

const TWindowLayout& MakerWindow() {
  return WindowLayout;
}
QString ProgramTitle() {
  return QString::fromUtf8(reinterpret_cast<const char*>(WindowLayout.Caption));
}
std::span<const TControlLayout> MakerControls() {
  return Controls;
}

} // namespace qrapp
