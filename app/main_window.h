// The maker window: type a text, press one button, get a level-H symbol in
// a version chosen from the text; then change its size or version, save it
// as a bitmap file, print it, clear or close.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "form_services.h"
#include "memory_graphics_factory.h"
#include "qrcode.h"
#include "qt_clipboard.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qr {
class TImageView;
}

namespace qrapp {

class TMemo;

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
  // Puts the text of the QR Code in picture into the memo (a picture
  // dropped on the window or pasted into the memo); says why not otherwise.
  void TakePicture(const QImage& picture);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void ConnectHandlers();
  void AddCopyCommand();
  bool SymbolOnShow() const;
  void ShowVersion(std::int32_t version);
  // The memo's text as the data bytes of a make, in the character set they use.
  struct TMemoText {
    std::string Bytes;
    qr::TCharset Charset;
  };
  std::optional<TMemoText> MemoText(bool newMake);
  std::int32_t Utf8Version(const std::string& text);
  bool ApplyText(std::int32_t version, const TMemoText& text);
  void ShowMadeSymbolOnly();
  QString NoSymbolReason();
  QString SaveFolder() const;
  void ShowFailure(const QString& headline, const std::exception& failure, const QString& otherwise,
                   const QString& caption);

  TFormServices FServices;
  std::uint8_t FLengthVersion = 0;
  std::int32_t FVersion = 1; // shown in LabelVerNum
  std::string FMadeText;     // the data bytes of the last make
  // The memo's character set since the last make: UTF-8 once the user chose it
  // for a text with no Shift_JIS form, until the next make or Clear.
  qr::TCharset FCharset = qr::chsShiftJIS;
  bool FControlsShown = false; // the state after a make, until Clear
  bool FSymbolMade = false;    // the last make drew the memo's text
  // Only a move the window makes itself follows the pointer; a move the
  // window manager runs (startSystemMove) ends without the window's help.
  bool FDragging = false;
  QPoint FDragOffset;
};

} // namespace qrapp
