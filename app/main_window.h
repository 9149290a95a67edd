// The maker window: type a text, press one button, get a level-H symbol in
// a version chosen from the text; then change its size or version, save it
// as a bitmap file, print it, clear or close.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "form_services.h"
#include "memory_graphics_factory.h"
#include "qrcode.h"
#include "qt_clipboard.h"

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace qr {
class TImageView;
}

namespace qrapp {

class TMemo;
class TWindowMemory;

class TForm1 : public QWidget {
  Q_OBJECT
public:
  explicit TForm1(TFormServices services = DesktopServices(), QWidget* parent = nullptr);
  ~TForm1() override;

  // Controls, created from the window's stored description and kept as built.
  QPushButton* BtnAppClose;
  QPushButton* BtnClear;
  QPushButton* BtnPRT;
  QPushButton* BtnQR;
  QPushButton* BtnSave;
  QPushButton* BtnUpDn0;
  QPushButton* BtnUpDn1;
  QGroupBox* GroupBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QLabel* LabelCapExp;
  QLabel* LabelQRSZ;
  QLabel* LabelVerNum;
  TMemo* Memo1;
  // In the symbol's place when the last make drew nothing: why, and what to do.
  QLabel* LabelNoSymbol;
  // The symbol's size on paper, and what became of the last print.
  QLabel* LabelSizeMm;
  QLabel* LabelStatus;

private:
  qr::TMemoryGraphicsFactory FGraphics;
  qr::TQtClipboard FClipboard;

public:
  qr::TQRCode QRCode1;
  qr::TImageView* QRCode1View;

  // The version chosen from the text's length at the last make; the "↓" bound.
  std::uint8_t LengthVersion() const { return FLengthVersion; }
  // The version shown in LabelVerNum, which the size buttons and arrows make.
  std::int32_t ShownVersion() const { return FVersion; }

  void FormCreate();
  void BtnQRClick();
  void BtnSaveClick();
  void BtnPRTClick();
  void BtnClearClick();
  void BtnAppCloseClick();
  void BtnUpDnClick(bool up);
  void RBtnClick();
  bool ApplySettings(std::uint8_t version);
  void ShowSymbolControls(bool show);
  // Puts the symbol on the clipboard as a picture (the symbol's context
  // menu, or Ctrl+C when no text is selected in the memo).
  void CopySymbol();
  // Puts the text of the QR Code in picture into the memo at the cursor, in
  // place of the selection, as one step that undo takes back (a picture
  // dropped on the window or pasted into the memo); says why not otherwise.
  void TakePicture(const QImage& picture);
  // The logo drawn in the middle of the window's symbols, where it fits:
  // set from a picture (dropped with Shift held, or chosen with the menu),
  // or removed. Nothing is drawn over the symbols until one is set.
  void SetLogo(const QImage& picture);
  void ChooseLogo();
  void RemoveLogo();
  bool HasLogo() const { return FLogo != nullptr; }
  // Esc: clears a window that holds a text or a symbol, else closes it.
  void EscapePressed();
  // The memo's context menu: its own text commands, then the window's.
  std::unique_ptr<QMenu> MemoMenu();
  // Makes the memo's text after a pause in typing when it fits a symbol;
  // never asks anything.
  void LiveMake();
  // The pause after the last key before LiveMake runs.
  static constexpr int LivePauseMs = 600;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void ConnectHandlers();
  void AddCopyCommand();
  void AddLogoCommands(QWidget& owner);
  void ApplyLogo(std::int32_t version);
  void AddKeyboardCommands();
  void RememberedPlaceAndSize();
  void Remember();
  void ReplaceMemoText(const QString& text);
  bool SymbolOnShow() const;
  void ShowVersion(std::int32_t version);
  // The memo's text as the data bytes of a make, in the character set they use.
  struct TMemoText {
    std::string Bytes;
    qr::TCharset Charset;
  };
  std::optional<TMemoText> MemoText(bool newMake);
  std::int32_t VersionToMake(const TMemoText& text);
  bool MakeText(const TMemoText& text);
  bool ApplyText(std::int32_t version, const TMemoText& text);
  void ShowSizeMm();
  void ShowMadeSymbolOnly();
  QString NoSymbolReason();
  QString SaveFolder() const;
  void ShowFailure(const QString& headline, const std::exception& failure,
                   const QString& otherwise);
  void PrintSymbol(const qr::TBitmap& bitmap);

  TFormServices FServices;
  QTimer FLiveTimer; // restarted by each change of the memo's text
  std::unique_ptr<TWindowMemory> FMemory;
  std::uint8_t FLengthVersion = 0;
  std::int32_t FVersion = 1; // shown in LabelVerNum
  std::string FMadeText;     // the data bytes of the last make
  QString FMadeMemoText;     // the memo's text at the last make
  // The memo's character set since the last make: UTF-8 once the user chose it
  // for a text with no Shift_JIS form, until the next make or Clear.
  qr::TCharset FCharset = qr::chsShiftJIS;
  bool FControlsShown = false; // the state after a make, until Clear
  bool FSymbolMade = false;    // the last make drew the memo's text
  // A press on the background, then a move with the button held, drags the
  // window; a press and release without a move is only a click.
  bool FPressed = false;
  bool FDragging = false;
  QPoint FPressAt;
  QPoint FDragOffset;
  std::shared_ptr<const qr::TLogoPicture> FLogo;
  QAction* FRemoveLogo = nullptr; // the symbol menu's entry, enabled while a logo is set
};

} // namespace qrapp
