#include "form_layout.h"

namespace qrapp {
namespace {

using enum TControlClass;
using enum TControlFont;

constexpr TWindowLayout WindowLayout = {212, 102, 562, 548, u8"Form1", U"ＭＳ Ｐゴシック", 12};

// Name, class, parent, left, top, width, height, caption, font, font pixels,
// visible at start, tab order, flags.
// clang-format off
constexpr TControlLayout Controls[] = {
    {"LabelVerNum", Label, nullptr, 483, 178, 22, 21, u8"1", WhiteOnBlack, 21, false, -1, cfGrowLeft},
    {"LabelCapExp", Label, nullptr, 24, 180, 453, 16, u8"手持ちのScannerで読ませてみて、もしダメなら数字を適当に変更→",
     Black, 16, false, -1, cfNone},
    {"QRCode1", SymbolView, nullptr, 48, 220, 58, 58, u8"", Window, 0, false, -1, cfNone},
    // In the symbol's place when there is no symbol: why, and what to do.
    {"LabelNoSymbol", Label, nullptr, 48, 220, 500, 48, u8"", Black, 16, false, -1, cfWordWrap},
    {"LabelQRSZ", Label, nullptr, 8, 4, 4, 12, u8"", WhiteOnBlack, 12, true, -1, cfAutoSize},
    {"Memo1", Memo, nullptr, 8, 24, 360, 121, u8"", Window, 0, true, 0, cfNone},
    {"GroupBox1", GroupBox, nullptr, 376, 60, 179, 45, u8"サイズ変更", Black, 12, false, 1, cfNone},
    {"RadioButton1", RadioButton, "GroupBox1", 4, 18, 45, 17, u8"最小", Black, 12, true, 0, cfNone},
    {"RadioButton2", RadioButton, "GroupBox1", 68, 18, 45, 17, u8"2倍", Black, 12, true, 1, cfChecked},
    {"RadioButton3", RadioButton, "GroupBox1", 124, 18, 45, 17, u8"3倍", Black, 12, true, 2, cfNone},
    {"BtnUpDn0", Button, nullptr, 505, 177, 25, 22, u8"↓", Window, 0, false, 2, cfNone},
    {"BtnUpDn1", Button, nullptr, 530, 177, 25, 22, u8"↑", Window, 0, false, 3, cfNone},
    {"BtnQR", Button, nullptr, 376, 24, 80, 30, u8"←の文字列でQRCode作成", Window, 0, true, 4, cfWordWrap},
    {"BtnClear", Button, nullptr, 144, 144, 75, 20, u8"Clear", Window, 0, false, 5, cfNone},
    {"BtnSave", Button, nullptr, 475, 24, 80, 30, u8"保存", Window, 0, false, 6, cfNone},
    {"BtnPRT", Button, nullptr, 475, 112, 80, 30, u8"印刷", Window, 0, false, 7, cfNone},
    {"BtnAppClose", Button, nullptr, 376, 112, 80, 30, u8"閉じる", Window, 0, true, 8, cfNone},
    // The save dialog is made when Save is clicked; it has no place in the window.
};
// clang-format on

} // namespace

const TWindowLayout& MakerWindow() {
  return WindowLayout;
}
std::span<const TControlLayout> MakerControls() {
  return Controls;
}

} // namespace qrapp
