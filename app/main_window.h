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
#include "payload_forms.h"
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
  // 「定型入力」: a menu of the payload forms (Wi-Fi, contact, ...).
  QPushButton* BtnPayload;
  // 「ラベル印刷…」: the memo's lines or a CSV file on a sheet of labels.
  QPushButton* BtnLabels;
  void BtnLabelsClick();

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
  // never asks anything, and says in the symbol's place why not.
  void LiveMake();
  // The pause after the last key before LiveMake runs.
  static constexpr int LivePauseMs = 600;
  // How long a symbol made while typing stands before its text is kept in
  // the history (saving, printing or copying it keeps it at once).
  static constexpr int HistoryPauseMs = 3000;
  // Whether the memo's text is the text of the symbol made last, drawn.
  bool SymbolMatchesMemo() const;
  // The error correction level the memo's text is made at: H, unless the
  // user took a lower one for a payload that H does not hold.
  std::int32_t Eclevel() const { return FEclevel; }
  // A payload form's text: into the memo (one undo step) and made at once.
  // A text that level H does not hold in any version up to 14 is offered the
  // highest level that does; not made when the user says no or none holds it.
  TPayloadTaken TakePayload(const std::string& utf8);
  // Whether the window makes text at level H up to version 14.
  bool PayloadFits(const std::string& utf8);
  // The title of a print job of the symbol on show.
  QString PrintTitle() const;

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
  void MemoChanged();
  TPayloadTarget PayloadTarget();
  bool SymbolOnShow() const;
  void ShowVersion(std::int32_t version);
  // The memo's text as the data bytes of a make, in the character set they use.
  struct TMemoText {
    std::string Bytes;
    qr::TCharset Charset;
  };
  std::optional<TMemoText> MemoText(bool newMake);
  std::optional<TMemoText> TextToMake(const QString& text, bool ask);
  std::int32_t VersionToMake(const TMemoText& text);
  bool MakeText(const TMemoText& text);
  bool ApplyText(std::int32_t version, const TMemoText& text);
  // Whether the window makes text at eclevel in a version up to 14: within
  // the length limits at level H, and held by a symbol.
  bool Holds(const TMemoText& text, std::int32_t eclevel);
  QString TooLongLine(const TMemoText& text);
  // The line in the symbol's place for the memo's text as it is now.
  void SayWhy(const QString& line);
  void ShowSizeMm();
  void ShowMadeSymbolOnly();
  QString SaveName(const QString& proposed);
  QString SaveFolder() const;
  void ShowFailure(const QString& headline, const std::exception& failure,
                   const QString& otherwise);
  void PrintSymbol(const qr::TBitmap& bitmap);

  TFormServices FServices;
  QTimer FLiveTimer;    // restarted by each change of the memo's text
  QTimer FHistoryTimer; // started by a make while typing
  std::unique_ptr<TWindowMemory> FMemory;
  std::uint8_t FLengthVersion = 0;
  std::int32_t FVersion = 1; // shown in LabelVerNum
  QString FMadeMemoText;     // the memo's text at the last make
  // The memo's character set since the last make: UTF-8 once the user chose it
  // for a text with no Shift_JIS form, until the next make or Clear.
  qr::TCharset FCharset = qr::chsShiftJIS;
  // The level of the memo's text: lowered only when the user took a lower
  // level for a payload, until the next make or Clear.
  std::int32_t FEclevel = qr::EclevelH;
  bool FControlsShown = false; // the state after a make, until Clear
  bool FSymbolMade = false;    // the last make drew its text (FMadeMemoText)
  bool FMadeFits = false;      // a version up to 14 holds that text
  // Why the memo's text FLineMemo has no symbol, when something found out.
  QString FLine;
  QString FLineMemo;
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
