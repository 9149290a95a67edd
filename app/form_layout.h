// The maker window's stored description: every control with its place,
// size, caption, font, visibility and tab order, as plain data.
#pragma once

#include <cstdint>
#include <span>

#include <QString>

namespace qrapp {

enum class TControlClass : std::uint8_t { Label, Memo, GroupBox, RadioButton, Button, SymbolView };

// Colours a control draws its caption in; Window means the window's own font.
enum class TControlFont : std::uint8_t { Window, Black, WhiteOnBlack };

enum TControlFlag : unsigned {
  cfNone = 0,
  cfAutoSize = 1, // the label sizes itself to its caption
  cfWordWrap = 2, // the caption wraps inside the button or label
  cfChecked = 4,  // the radio button starts checked
  cfGrowLeft = 8, // the label widens to the left to show its whole caption; its right edge stays
};

// The controls, in creation order: the row of each in MakerControls().
enum TControlId : std::uint8_t {
  ciLabelVerNum,
  ciLabelCapExp,
  ciQRCode1,
  ciLabelNoSymbol,
  ciLabelSizeMm,
  ciLabelStatus,
  ciLabelQRSZ,
  ciMemo1,
  ciGroupBox1,
  ciRadioButton1,
  ciRadioButton2,
  ciRadioButton3,
  ciBtnUpDn0,
  ciBtnUpDn1,
  ciBtnQR,
  ciBtnClear,
  ciBtnSave,
  ciBtnPRT,
  ciBtnAppClose,
  ciBtnPayload,
  ciBtnLabels,
  ControlCount,
};
// As a parent: the window itself.
inline constexpr TControlId ciNone = ControlCount;

struct TControlLayout {
  TControlId Id;
  const char* Name;
  TControlClass Class;
  TControlId Parent; // ciNone: the window itself
  int Left, Top, Width, Height;
  const char8_t* Caption;
  TControlFont Font;
  int FontPixels; // 0 with TControlFont::Window
  bool Visible;
  int TabOrder;   // -1: takes no focus
  unsigned Flags; // TControlFlag bits
};

struct TWindowLayout {
  int Left, Top, ClientWidth, ClientHeight;
  const char8_t* Caption;
  const char32_t* FontFace;
  int FontPixels;
};

const TWindowLayout& MakerWindow();
// The program's name: the window's title, and the title of its message boxes.
QString ProgramTitle();
// The controls in creation order.
std::span<const TControlLayout> MakerControls();

} // namespace qrapp
