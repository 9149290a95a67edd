#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "failure_text.h"
#include "fit_probe.h"
#include "form_builder.h"
#include "form_layout.h"
#include "image_view.h"
#include "label_dialog.h"
#include "memo.h"
#include "memo_menu.h"
#include "payload_forms.h"
#include "picture_files.h"
#include "picture_text.h"
#include "print_resolution.h"
#include "qr_symbol.h"
#include "qt_printing.h"
#include "save_name.h"
#include "sjis.h"
#include "stored_settings.h"
#include "version_choice.h"
#include "window_logo.h"
#include "window_memory.h"

namespace qrapp {
namespace {

QString StoredSettingsOfQRCode1() {
  QFile file(QStringLiteral(":/qrcode1.settings"));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("the window's stored settings are missing");
  return QString::fromUtf8(file.readAll());
}

QString ShiftJisRefusal(const qr::EConversionError& error) {
  const char32_t c = error.Error().CodePoint;
  // Only the code point's hexadecimal digits are upper case: the character
  // itself is shown as typed ("é", not "É").
  return QStringLiteral("「%1」(U+%2、%3文字目)はShift_JISで表せない文字です。")
      .arg(QString::fromUcs4(&c, 1))
      .arg(QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')))
      .arg(error.Error().Position);
}

// The line in the symbol's place for a text with a character Shift_JIS
// lacks: the character, and the make button's offer of UTF-8.
QString ShiftJisLine(const qr::EConversionError& error) {
  const char32_t c = error.Error().CodePoint;
  return QStringLiteral("「%1」(%2文字目)はShift_JISにない文字です。\n"
                        "「←の文字列でQRCode作成」でUTF-8にできます。")
      .arg(QString::fromUcs4(&c, 1))
      .arg(error.Error().Position);
}

// A text as the memo holds it: its line ends are LF (a vCard's CR LF too),
// so that the symbol made from it is the symbol of the memo's text.
QString AsInMemo(const std::string& utf8) {
  return QString::fromStdString(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString LevelName(std::int32_t eclevel) {
  return QString(QLatin1Char("LMQH"[eclevel]));
}

} // namespace

TForm1::TForm1(TFormServices services, QWidget* parent)
    : QWidget(parent), QRCode1(FGraphics, &FClipboard), FServices(std::move(services)),
      FMemory(
          std::make_unique<TWindowMemory>(FServices.Settings ? FServices.Settings() : nullptr)) {
  const TBuiltControls built = BuildMakerForm(*this, QRCode1);
  BtnAppClose = built.As<QPushButton>(ciBtnAppClose);
  BtnClear = built.As<QPushButton>(ciBtnClear);
  BtnPRT = built.As<QPushButton>(ciBtnPRT);
  BtnQR = built.As<QPushButton>(ciBtnQR);
  BtnSave = built.As<QPushButton>(ciBtnSave);
  BtnUpDn0 = built.As<QPushButton>(ciBtnUpDn0);
  BtnUpDn1 = built.As<QPushButton>(ciBtnUpDn1);
  GroupBox1 = built.As<QGroupBox>(ciGroupBox1);
  RadioButton1 = built.As<QRadioButton>(ciRadioButton1);
  RadioButton2 = built.As<QRadioButton>(ciRadioButton2);
  RadioButton3 = built.As<QRadioButton>(ciRadioButton3);
  LabelCapExp = built.As<QLabel>(ciLabelCapExp);
  LabelQRSZ = built.As<QLabel>(ciLabelQRSZ);
  LabelVerNum = built.As<QLabel>(ciLabelVerNum);
  Memo1 = built.As<TMemo>(ciMemo1);
  LabelNoSymbol = built.As<QLabel>(ciLabelNoSymbol);
  LabelSizeMm = built.As<QLabel>(ciLabelSizeMm);
  LabelStatus = built.As<QLabel>(ciLabelStatus);
  BtnPayload = built.As<QPushButton>(ciBtnPayload);
  BtnLabels = built.As<QPushButton>(ciBtnLabels);
  QRCode1View = built.As<qr::TImageView>(ciQRCode1);
  // Each stored line is an ordinary property write and regenerates at once.
  qr::ReadStoredSettings(QRCode1, StoredSettingsOfQRCode1().toStdString());
  ConnectHandlers();
  AddCopyCommand();
  AddKeyboardCommands();
  setAcceptDrops(true);
  FormCreate();
  RememberedPlaceAndSize();
}

TForm1::~TForm1() {
  QRCode1View->Detach();
}

void TForm1::ConnectHandlers() {
  connect(BtnQR, &QPushButton::clicked, this, &TForm1::BtnQRClick);
  connect(Memo1, &TMemo::PictureGiven, this, &TForm1::TakePicture);
  connect(BtnSave, &QPushButton::clicked, this, &TForm1::BtnSaveClick);
  connect(BtnPRT, &QPushButton::clicked, this, &TForm1::BtnPRTClick);
  connect(BtnClear, &QPushButton::clicked, this, &TForm1::BtnClearClick);
  connect(BtnAppClose, &QPushButton::clicked, this, &TForm1::BtnAppCloseClick);
  connect(BtnLabels, &QPushButton::clicked, this, &TForm1::BtnLabelsClick);
  connect(BtnUpDn0, &QPushButton::clicked, this, [this] { BtnUpDnClick(false); });
  connect(BtnUpDn1, &QPushButton::clicked, this, [this] { BtnUpDnClick(true); });
  // A size button acts when it becomes checked, not when it is clicked again.
  for (QRadioButton* size : {RadioButton1, RadioButton2, RadioButton3}) {
    connect(size, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked)
        RBtnClick();
    });
  }
  FLiveTimer.setSingleShot(true);
  FLiveTimer.setInterval(LivePauseMs);
  connect(&FLiveTimer, &QTimer::timeout, this, &TForm1::LiveMake);
  FHistoryTimer.setSingleShot(true);
  FHistoryTimer.setInterval(HistoryPauseMs);
  connect(&FHistoryTimer, &QTimer::timeout, this, [this] {
    if (SymbolOnShow())
      Remember();
  });
  connect(Memo1, &TMemo::textChanged, this, &TForm1::MemoChanged);
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo1, &TMemo::customContextMenuRequested, this,
          [this](const QPoint& at) { MemoMenu()->exec(Memo1->viewport()->mapToGlobal(at)); });
  auto* forms = new QMenu(BtnPayload);
  AddPayloadActions(*forms, *this, PayloadTarget());
  BtnPayload->setMenu(forms);
}

TPayloadTarget TForm1::PayloadTarget() {
  return {[this](const std::string& utf8) { return TakePayload(utf8); },
          [this](const std::string& utf8) { return PayloadFits(utf8); }};
}

// Any change of the text (typing, paste, drop, history, undo) hides a
// symbol of another text at once: it is made again after the pause, or the
// line in its place says why not.
void TForm1::MemoChanged() {
  FHistoryTimer.stop();
  ShowMadeSymbolOnly();
  if (FMemory->LiveMake())
    FLiveTimer.start();
}

// The menu is made anew each time, so that it shows the history as it is now.
std::unique_ptr<QMenu> TForm1::MemoMenu() {
  std::unique_ptr<QMenu> menu(Memo1->createStandardContextMenu());
  menu->addSeparator();
  AddPayloadMenu(*menu, *this, PayloadTarget());
  AddHistoryMenu(*menu, FMemory->History(), [this](const QString& text) { ReplaceMemoText(text); });
  AddLiveMakeEntry(*menu, FMemory->LiveMake(), [this](bool on) { FMemory->SetLiveMake(on); });
  menu->addSeparator();
  menu->addAction(QStringLiteral("ロゴを設定…"), this, &TForm1::ChooseLogo);
  menu->addAction(QStringLiteral("ロゴを外す"), this, &TForm1::RemoveLogo)->setEnabled(HasLogo());
  return menu;
}

// The whole text replaced as one step that undo takes back.
void TForm1::ReplaceMemoText(const QString& text) {
  QTextCursor cursor = Memo1->textCursor();
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
  Memo1->setTextCursor(cursor);
}

// Shortcuts that work wherever the focus is in the window. A button acts on
// Enter as well as Space when it has the focus, and Tab goes from the memo to
// the make button first.
void TForm1::AddKeyboardCommands() {
  auto add = [this](const QList<QKeySequence>& keys, auto command) {
    auto* action = new QAction(this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, command);
    addAction(action);
  };
  // A command button's shortcut does what a click does, only while it is on show.
  auto clickIfShown = [](QPushButton* button) {
    return [button] {
      if (!button->isHidden())
        button->click(); // does nothing while the button is disabled
    };
  };
  add({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      clickIfShown(BtnQR));
  add({QKeySequence::Save}, clickIfShown(BtnSave));
  add({QKeySequence::Print}, clickIfShown(BtnPRT));
  add({QKeySequence(Qt::Key_Escape)}, [this] { EscapePressed(); });
  for (QPushButton* button : {BtnQR, BtnClear, BtnSave, BtnPRT, BtnAppClose, BtnUpDn0, BtnUpDn1})
    button->setAutoDefault(true);
  QWidget::setTabOrder(Memo1, BtnQR);
}

void TForm1::EscapePressed() {
  if (FControlsShown || !Memo1->toPlainText().isEmpty())
    BtnClearClick();
  else
    close();
}

// The place of the last run (offset from a window open there now), unless no
// screen shows it any more; and the module size last chosen.
void TForm1::RememberedPlaceAndSize() {
  const QPoint stored(MakerWindow().Left, MakerWindow().Top);
  move(FMemory->OpenAt(stored, [this](QPoint at) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
      screens << screen->availableGeometry();
    return TWindowMemory::Shown(at, size(), screens);
  }));
  QRadioButton* sizes[] = {RadioButton1, RadioButton2, RadioButton3};
  if (const int pxmag = FMemory->Pxmag(); pxmag != 0)
    sizes[pxmag - 1]->setChecked(true); // the memo is empty: nothing is made
}

void TForm1::closeEvent(QCloseEvent* event) {
  FMemory->Close(pos());
  QWidget::closeEvent(event);
}

// The text of the symbol the user made, saved, printed or copied goes to the
// history (the memo may have been edited since).
void TForm1::Remember() {
  FMemory->AddToHistory(FMadeMemoText);
}

void TForm1::TakePicture(const QImage& picture) {
  const TPictureText read = TextOfPicture(picture);
  if (!read.Ok) {
    FServices.MessageBox(this, read.Message);
    return;
  }
  QTextCursor cursor = Memo1->textCursor();
  cursor.beginEditBlock();
  cursor.insertText(read.Text);
  cursor.endEditBlock();
  Memo1->setTextCursor(cursor);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!PictureOf(*event->mimeData()).isNull())
    event->acceptProposedAction();
}

// A picture dropped with Shift held becomes the symbols' logo; without,
// the text of its symbol goes into the memo.
void TForm1::dropEvent(QDropEvent* event) {
  const QImage picture = PictureOf(*event->mimeData());
  if (picture.isNull())
    return;
  event->acceptProposedAction();
  if (event->modifiers().testFlag(Qt::ShiftModifier))
    SetLogo(picture);
  else
    TakePicture(picture);
}

void TForm1::SetLogo(const QImage& picture) {
  FLogo = LogoOfPicture(picture);
  if (FRemoveLogo != nullptr)
    FRemoveLogo->setEnabled(HasLogo());
  ApplyLogo(QRCode1.Version());
}

void TForm1::RemoveLogo() {
  SetLogo({});
}

void TForm1::ChooseLogo() {
  const QString path = FServices.AskLogoFile(this);
  if (path.isEmpty())
    return;
  QString why;
  const QImage picture = LogoPictureOfFile(path, why);
  if (picture.isNull()) {
    FServices.MessageBox(this, QStringLiteral("ロゴにできませんでした。\n%1").arg(why));
    return;
  }
  SetLogo(picture);
}

// The logo at the largest width that fits a level H symbol of the version;
// none on a version it does not fit, nor on a symbol of a lower level.
void TForm1::ApplyLogo(std::int32_t version) {
  const qr::TDrawingStyle style = LogoStyleFor(FEclevel == qr::EclevelH ? FLogo : nullptr, version);
  if (!(style == QRCode1.DrawingStyle()))
    QRCode1.SetDrawingStyle(style);
}

void TForm1::AddLogoCommands(QWidget& owner) {
  auto* set = new QAction(QStringLiteral("ロゴを設定…"), &owner);
  connect(set, &QAction::triggered, this, &TForm1::ChooseLogo);
  owner.addAction(set);
  FRemoveLogo = new QAction(QStringLiteral("ロゴを外す"), &owner);
  FRemoveLogo->setEnabled(false);
  connect(FRemoveLogo, &QAction::triggered, this, &TForm1::RemoveLogo);
  owner.addAction(FRemoveLogo);
}

void TForm1::AddCopyCommand() {
  auto* copy = new QAction(QStringLiteral("コピー"), QRCode1View);
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &TForm1::CopySymbol);
  QRCode1View->addAction(copy);
  AddLogoCommands(*QRCode1View);
  QRCode1View->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Ctrl+C in the memo copies its selected text; with nothing selected, the symbol.
  Memo1->installEventFilter(this);
}

bool TForm1::SymbolMatchesMemo() const {
  return FSymbolMade && Memo1->toPlainText() == FMadeMemoText;
}

bool TForm1::SymbolOnShow() const {
  return FControlsShown && SymbolMatchesMemo();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const bool copyKey =
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
  if (watched == Memo1 && copyKey && SymbolOnShow() && !Memo1->textCursor().hasSelection()) {
    if (event->type() == QEvent::KeyPress)
      CopySymbol();
    event->accept();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::CopySymbol() {
  if (!SymbolOnShow())
    return;
  try {
    QRCode1.CopyToClipboard();
    Remember();
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("コピーできませんでした。"), e,
                QStringLiteral("クリップボードに画像を置けませんでした。"));
  }
}

void TForm1::ShowFailure(const QString& headline, const std::exception& failure,
                         const QString& otherwise) {
  FServices.MessageBox(this, FailureText(headline, failure, otherwise));
}

void TForm1::ShowVersion(std::int32_t version) {
  FVersion = version;
  SetLabelCaption(*LabelVerNum, QString::number(version));
}

void TForm1::FormCreate() {
  FLengthVersion = 0;
  // Capitals and digits go in the alphanumeric mode; other single-byte text
  // (lowercase letters, most URLs) goes in bytes, which hold fewer.
  SetLabelCaption(*LabelQRSZ, QStringLiteral("上限 : 数字だけなら%1文字､英大文字と数字は%2文字、"
                                             "ほかの半角は%3文字、日本語は%4文字")
                                  .arg(MaxDigits)
                                  .arg(MaxSingleByte)
                                  .arg(ByteTextLimit())
                                  .arg(MaxOther));
}

// The memo holds Unicode; the component takes Shift_JIS. A character with
// no Shift_JIS form is named, never replaced, and the user may have the
// symbol made in UTF-8 instead; the size buttons and arrows keep that choice
// (newMake false) until the next make asks again.
std::optional<TForm1::TMemoText> TForm1::MemoText(bool newMake) {
  const QString memo = Memo1->toPlainText();
  if (!newMake && FCharset == qr::chsUTF8)
    return TMemoText{memo.toStdString(), qr::chsUTF8};
  return TextToMake(memo, true);
}

// Shift_JIS when the text has that form; else UTF-8 when ask() gets yes.
std::optional<TForm1::TMemoText> TForm1::TextToMake(const QString& text, bool ask) {
  std::string utf8 = text.toStdString();
  try {
    return TMemoText{qr::Utf8ToShiftJis(utf8), qr::chsShiftJIS};
  } catch (const qr::EConversionError& e) {
    const QString offer =
        ShiftJisRefusal(e) + QStringLiteral("\nUTF-8 で QR コードを作りますか?\n"
                                            "(UTF-8 を読めない読み取りアプリでは文字化けします)");
    if (ask && !FServices.AskYesNo(this, offer))
      return std::nullopt;
    return TMemoText{std::move(utf8), qr::chsUTF8};
  }
}

// The version chosen from the text's kind and length, raised to the smallest
// version that holds the text at level H where the choice cannot (lowercase
// letters and URLs are bytes, which the choice does not count). A UTF-8 text,
// or one at a lower level, gets that smallest version. With none up to 14,
// the choice stands, and the make says how much is too long.
std::int32_t TForm1::VersionToMake(const TMemoText& text) {
  const std::int32_t smallest =
      TFitProbe(QRCode1, FEclevel, text.Charset).SmallestVersion(text.Bytes, MaxWindowVersion);
  if (text.Charset == qr::chsUTF8 || FEclevel != qr::EclevelH)
    return smallest == 0 ? MaxWindowVersion : smallest;
  const std::int32_t byLength = VersionForText(text.Bytes);
  return smallest == 0 ? byLength : std::max<std::int32_t>(smallest, byLength);
}

// The length limits count Shift_JIS characters at level H; beyond them, what
// version 14 holds at the level.
bool TForm1::Holds(const TMemoText& text, std::int32_t eclevel) {
  if (eclevel == qr::EclevelH && text.Charset == qr::chsShiftJIS && IsTextTooLong(text.Bytes))
    return false;
  return TFitProbe(QRCode1, eclevel, text.Charset).Fits(text.Bytes, MaxWindowVersion);
}

// How many characters to take off the end so that the window makes the rest.
QString TForm1::TooLongLine(const TMemoText& text) {
  const bool limits = FEclevel == qr::EclevelH && text.Charset == qr::chsShiftJIS;
  TFitProbe probe(QRCode1, FEclevel, text.Charset);
  const std::int32_t remove = CharactersToRemove(
      text.Bytes,
      [&](std::string_view prefix) {
        return (!limits || !IsTextTooLong(prefix)) && probe.Fits(prefix, MaxWindowVersion);
      },
      text.Charset == qr::chsUTF8);
  // Each sentence on a line of its own: a line of Japanese that wraps by
  // itself may break inside a word.
  return QStringLiteral("文字多すぎです。\nあと%1文字減らしてください。").arg(remove);
}

void TForm1::SayWhy(const QString& line) {
  FLine = line;
  FLineMemo = Memo1->toPlainText();
  ShowMadeSymbolOnly();
}

bool TForm1::ApplySettings(std::uint8_t version) {
  if (Memo1->toPlainText().isEmpty())
    return false;
  const std::optional<TMemoText> text = MemoText(false);
  return text && ApplyText(version, *text);
}

// The memo's text, converted once by the caller, made at version and the
// memo's level. A text too long for the window is not made: the line in the
// symbol's place says how much to take off.
bool TForm1::ApplyText(std::int32_t version, const TMemoText& text) {
  if (FEclevel == qr::EclevelH && text.Charset == qr::chsShiftJIS && IsTextTooLong(text.Bytes)) {
    SayWhy(TooLongLine(text));
    return false;
  }
  const std::int32_t pxmag = RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : 3;
  // Each write regenerates: the first three redraw the previous text, the last one the new text.
  QRCode1.SetVersion(version);
  QRCode1.SetPxmag(pxmag);
  QRCode1.SetEclevel(FEclevel);
  ApplyLogo(version);
  if (QRCode1.Charset() != text.Charset)
    QRCode1.SetCharset(text.Charset);
  QRCode1.SetCode(text.Bytes);
  FMadeMemoText = Memo1->toPlainText();
  FCharset = text.Charset;
  FSymbolMade = QRCode1.SymbolDisped();
  FMadeFits = FSymbolMade || QRCode1.AllPiecesFit(MaxWindowVersion);
  if (FSymbolMade)
    ShowMadeSymbolOnly();
  else if (FMadeFits)
    SayWhy(QStringLiteral("このバージョンには入りきりません。\n↑でバージョンを上げてください。"));
  else
    SayWhy(TooLongLine(text));
  return true;
}

// The picture's size on paper, one pixel being 1/96 inch, as print and the
// saved files give it.
void TForm1::ShowSizeMm() {
  const bool show = SymbolOnShow();
  if (show) {
    QString size = QStringLiteral("印刷サイズ %1 mm 角 (周りの余白を含む)")
                       .arg(QString::fromStdString(
                           qr::DecimalText(qr::TResolution{}.Millimetres(QRCode1.Width()), 1)));
    if (QRCode1.Eclevel() != qr::EclevelH)
      size += QStringLiteral("、誤り訂正レベル%1").arg(LevelName(QRCode1.Eclevel()));
    LabelSizeMm->setText(size);
  }
  LabelSizeMm->setVisible(show);
}

// The symbol on show is always the symbol of the memo's text. When the text
// changed since the make, or the chosen version cannot hold it (the
// component then keeps the picture of an earlier text), the symbol is hidden
// and cannot be saved, printed or copied; the line in its place says why,
// while the version label and the arrows stay so that the user can step the
// version up.
void TForm1::ShowMadeSymbolOnly() {
  const QString memo = Memo1->toPlainText();
  const bool matches = FSymbolMade && memo == FMadeMemoText;
  QRCode1.SetVisible(FControlsShown && matches);
  BtnSave->setEnabled(matches);
  BtnPRT->setEnabled(matches);
  QString line;
  if (!matches && !memo.isEmpty()) {
    if (memo == FLineMemo)
      line = FLine;
    else if (FControlsShown)
      line = FMemory->LiveMake()
                 ? QStringLiteral("文字列が変わりました。\n入力が止まると作り直します。")
                 : QStringLiteral("文字列が変わりました。\n"
                                  "「←の文字列でQRCode作成」で作り直してください。");
  }
  if (!line.isEmpty())
    LabelNoSymbol->setText(line);
  LabelNoSymbol->setVisible(!line.isEmpty());
  // Changing the number helps only while a higher version can hold the text.
  LabelCapExp->setVisible(FControlsShown && (matches || (memo == FMadeMemoText && FMadeFits)));
  ShowSizeMm();
}

void TForm1::ShowSymbolControls(bool show) {
  FControlsShown = show;
  BtnClear->setVisible(show);
  BtnPRT->setVisible(show);
  BtnSave->setVisible(show);
  BtnUpDn0->setVisible(show);
  BtnUpDn1->setVisible(show);
  GroupBox1->setVisible(show);
  LabelVerNum->setVisible(show);
  QRCode1.SetVisible(show);
  ShowMadeSymbolOnly();
}

void TForm1::BtnQRClick() {
  Memo1->setFocus();
  if (Memo1->toPlainText().isEmpty())
    return;
  const std::optional<TMemoText> text = MemoText(true);
  if (!text)
    return;
  FEclevel = qr::EclevelH;
  if (MakeText(*text))
    Remember();
}

bool TForm1::MakeText(const TMemoText& text) {
  FLiveTimer.stop(); // the text is made now
  LabelStatus->hide();
  const std::int32_t version = VersionToMake(text);
  if (!ApplyText(version, text))
    return false;
  FLengthVersion = static_cast<std::uint8_t>(version);
  ShowVersion(version);
  ShowSymbolControls(true);
  return true;
}

// A text the user had made in UTF-8 stays UTF-8 while it is edited, as the
// size buttons and arrows keep it; only the make button asks again. A text
// with no Shift_JIS form, or one too long, is not made: the line in the
// symbol's place says why. A symbol that stands for a while is kept in the
// history.
void TForm1::LiveMake() {
  const QString memo = Memo1->toPlainText();
  if (memo.isEmpty() || (FControlsShown && memo == FMadeMemoText))
    return;
  TMemoText text{memo.toStdString(), qr::chsUTF8};
  if (FCharset == qr::chsShiftJIS) {
    try {
      text = {qr::Utf8ToShiftJis(text.Bytes), qr::chsShiftJIS};
    } catch (const qr::EConversionError& e) {
      SayWhy(ShiftJisLine(e));
      return;
    }
  }
  if (!Holds(text, FEclevel)) {
    SayWhy(TooLongLine(text));
    return;
  }
  if (MakeText(text) && SymbolOnShow())
    FHistoryTimer.start();
}

// Payloads are made at level H where it holds them, as any text; else the
// user may take the highest level that does, as a text without Shift_JIS
// form may take UTF-8.
TPayloadTaken TForm1::TakePayload(const std::string& utf8) {
  const QString memo = AsInMemo(utf8);
  const std::optional<TMemoText> text = TextToMake(memo, true);
  if (!text)
    return TPayloadTaken::Declined;
  std::int32_t eclevel = qr::EclevelH;
  while (eclevel >= qr::EclevelL && !Holds(*text, eclevel))
    --eclevel;
  if (eclevel < qr::EclevelL)
    return TPayloadTaken::TooLong;
  if (eclevel != qr::EclevelH) {
    const std::int32_t version =
        TFitProbe(QRCode1, eclevel, text->Charset).SmallestVersion(text->Bytes, MaxWindowVersion);
    const QString offer =
        QStringLiteral("この内容は誤り訂正レベルHでは、最大のバージョン%1にも入りきりません。\n"
                       "レベル%2 (バージョン%3) で作りますか?\n"
                       "(レベルが低いほど、汚れや欠けに弱くなります)")
            .arg(MaxWindowVersion)
            .arg(LevelName(eclevel))
            .arg(version);
    if (!FServices.AskYesNo(this, offer))
      return TPayloadTaken::TooLong;
  }
  ReplaceMemoText(memo);
  FEclevel = eclevel;
  if (MakeText(*text))
    Remember();
  return TPayloadTaken::Made;
}

bool TForm1::PayloadFits(const std::string& utf8) {
  const std::optional<TMemoText> text = TextToMake(AsInMemo(utf8), false);
  return text && Holds(*text, qr::EclevelH);
}

// The size chosen stays, through Clear, until the user chooses another, and
// is the next run's first size.
void TForm1::RBtnClick() {
  Memo1->setFocus();
  FMemory->SetPxmag(RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : 3);
  ApplySettings(static_cast<std::uint8_t>(FVersion));
}

void TForm1::BtnUpDnClick(bool up) {
  Memo1->setFocus();
  const std::int32_t next = StepVersion(FVersion, up, 1, FLengthVersion, MaxWindowVersion);
  if (next != FVersion && ApplySettings(static_cast<std::uint8_t>(next)))
    ShowVersion(next);
}

// The folder of the last save while it is there and writable; else the
// program's folder, as the name has always proposed; an installed
// program's folder is not writable, so the user's pictures folder then,
// made if it does not exist yet; where that cannot be made, the home folder.
QString TForm1::SaveFolder() const {
  if (const QString last = FMemory->SaveFolder();
      !last.isEmpty() && QFileInfo(last).isDir() && QFileInfo(last).isWritable())
    return last;
  const QString program = FServices.ProgramFolder();
  if (QFileInfo(program).isWritable())
    return program;
  const QString pictures = FServices.PicturesFolder();
  if (!pictures.isEmpty() && QDir().mkpath(pictures) && QFileInfo(pictures).isWritable())
    return pictures;
  return FServices.HomeFolder();
}

// The save dialog, asked again while the user will not replace the file chosen.
QString TForm1::SaveName(const QString& proposed) {
  QString name = proposed;
  for (;;) {
    const QString chosen = FServices.AskSaveName(this, name);
    const QFileInfo file(chosen);
    if (chosen.isEmpty() || (!file.exists() && !file.isSymLink()))
      return chosen;
    if (FServices.AskYesNo(
            this, QStringLiteral("「%1」はすでにあります。\n置き換えますか?").arg(file.fileName())))
      return chosen;
    name = chosen;
  }
}

void TForm1::BtnSaveClick() {
  Memo1->setFocus();
  const std::time_t now = FServices.Now().toSecsSinceEpoch();
  std::tm local{};
  localtime_r(&now, &local);
  const std::string proposed = SaveFileName(QDir::toNativeSeparators(SaveFolder()).toStdString(),
                                            QDir::separator().toLatin1(), local);
  const QString chosen = SaveName(QString::fromStdString(proposed));
  if (chosen.isEmpty())
    return;
  FMemory->SetSaveFolder(QFileInfo(chosen).absolutePath());
  const QString headline = QStringLiteral("%1 に保存できませんでした。").arg(chosen);
  const std::optional<qr::TFileFormat> format = SaveFormatOfName(chosen);
  if (!format) {
    FServices.MessageBox(this, headline + QStringLiteral("\n保存できるのは .bmp、.png、.svg、.emf、"
                                                         ".pdf のファイルです。"));
    return;
  }
  try {
    if (!SymbolMatchesMemo())
      throw std::logic_error("there is no symbol of the text to save");
    WriteSymbolFile(QRCode1, *format, QFile::encodeName(chosen).toStdString());
    Remember();
  } catch (const std::exception& e) {
    ShowFailure(headline, e, QStringLiteral("ファイルを書き込めませんでした。"));
  }
}

void TForm1::BtnPRTClick() {
  Memo1->setFocus();
  const qr::TBitmap* bitmap = QRCode1.Picture().AsBitmap();
  if (!SymbolMatchesMemo() || bitmap == nullptr)
    return;
  switch (FServices.PrintState()) {
  case TPrintState::ServiceDown:
    FServices.MessageBox(this, QStringLiteral("印刷サービス (CUPS) が動いていないため、プリンタを"
                                              "使えません。\n印刷サービスを起動してから、もう一度"
                                              "印刷してください。"));
    return;
  case TPrintState::NoPrinter:
    FServices.MessageBox(this, QStringLiteral("プリンタがインストールされていません。"));
    return;
  case TPrintState::Ready:
    PrintSymbol(*bitmap);
    return;
  }
}

// The dialog's preview draws the page as the print does.
void TForm1::PrintSymbol(const qr::TBitmap& bitmap) {
  const std::unique_ptr<QPrinter> printer =
      FServices.AskPrinter(this, [&bitmap](QPrinter& page) { qr::PrintBitmap(page, bitmap); });
  if (!printer)
    return;
  printer->setDocName(PrintTitle());
  try {
    qr::PrintBitmap(*printer, bitmap);
    Remember();
    LabelStatus->setText(QStringLiteral("印刷を「%1」に送りました (%2部)。")
                             .arg(printer->printerName().isEmpty() ? printer->outputFileName()
                                                                   : printer->printerName())
                             .arg(printer->copyCount()));
    LabelStatus->show();
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("印刷できませんでした。"), e,
                QStringLiteral("プリンタで印刷を始められませんでした。"));
  }
}

// Print queues and PDF printers name the job: the start of the text, then
// the program (cups-pdf keeps only the start of a long title for the file's
// name), unless the text carries a secret (a Wi-Fi network's password).
QString TForm1::PrintTitle() const {
  if (!TWindowMemory::KeptInHistory(FMadeMemoText))
    return ProgramTitle();
  constexpr int TitleLength = 30;
  const QString first = FMadeMemoText.section(QLatin1Char('\n'), 0, 0).simplified();
  return (first.size() > TitleLength ? first.left(TitleLength) + QStringLiteral("…") : first) +
         QStringLiteral(" - ") + ProgramTitle();
}

// The size chosen stays (the user changes it, not Clear).
void TForm1::BtnClearClick() {
  Memo1->setFocus();
  ReplaceMemoText(QString()); // undo brings the text back
  FLiveTimer.stop();
  FHistoryTimer.stop();
  LabelStatus->hide();
  ShowSymbolControls(false);
  FLengthVersion = 0;
  FCharset = qr::chsShiftJIS;
  FEclevel = qr::EclevelH;
}

void TForm1::BtnLabelsClick() {
  TLabelServices services;
  services.CliProgram = FServices.CliProgram();
  services.Settings = FServices.Settings;
  services.AskPdfName = FServices.AskPdfName;
  services.AskRowsFile = FServices.AskRowsFile;
  auto* dialog = new TLabelDialog(Memo1->toPlainText(), std::move(services), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

void TForm1::BtnAppCloseClick() {
  close();
}

// The window has no frame to drag, so its background moves it. Only a move
// with the button held, after a press on the background, drags: a click
// leaves the window where it is. Under X11 the window follows the pointer
// itself, so the drag ends exactly where the button is let go; Wayland lets
// no window place itself, so there the compositor runs the move.
void TForm1::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return QWidget::mousePressEvent(event);
  FPressed = true;
  FDragging = false;
  FPressAt = event->globalPosition().toPoint();
  FDragOffset = FPressAt - pos();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  if (!FPressed || (event->buttons() & Qt::LeftButton) == 0) {
    FPressed = FDragging = false; // the release went elsewhere
    return QWidget::mouseMoveEvent(event);
  }
  const QPoint at = event->globalPosition().toPoint();
  if (!FDragging && (at - FPressAt).manhattanLength() < QApplication::startDragDistance())
    return;
  if (!FDragging && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    FPressed = false;
    if (windowHandle() != nullptr)
      windowHandle()->startSystemMove();
    return;
  }
  FDragging = true;
  move(at - FDragOffset);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (FDragging)
      FMemory->Moved(pos());
    FPressed = FDragging = false;
  }
  QWidget::mouseReleaseEvent(event);
}

} // namespace qrapp
