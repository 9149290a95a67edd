#include "main_window.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <ctime>
#include <stdexcept>

#include "failure_text.h"
#include "fit_probe.h"
#include "form_builder.h"
#include "image_view.h"
#include "memo.h"
#include "picture_files.h"
#include "picture_text.h"
#include "qr_symbol.h"
#include "qt_printing.h"
#include "save_name.h"
#include "sjis.h"
#include "stored_settings.h"
#include "version_choice.h"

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

} // namespace

TForm1::TForm1(TFormServices services, QWidget* parent)
    : QWidget(parent), QRCode1(FGraphics, &FClipboard), FServices(std::move(services)) {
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
  QRCode1View = built.As<qr::TImageView>(ciQRCode1);
  // Each stored line is an ordinary property write and regenerates at once.
  qr::ReadStoredSettings(QRCode1, StoredSettingsOfQRCode1().toStdString());
  ConnectHandlers();
  AddCopyCommand();
  setAcceptDrops(true);
  FormCreate();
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
  connect(BtnUpDn0, &QPushButton::clicked, this, [this] { BtnUpDnClick(false); });
  connect(BtnUpDn1, &QPushButton::clicked, this, [this] { BtnUpDnClick(true); });
  // A size button acts when it becomes checked, not when it is clicked again.
  for (QRadioButton* size : {RadioButton1, RadioButton2, RadioButton3}) {
    connect(size, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked)
        RBtnClick();
    });
  }
}

void TForm1::TakePicture(const QImage& picture) {
  const TPictureText read = TextOfPicture(picture);
  if (read.Ok)
    Memo1->setPlainText(read.Text);
  else
    FServices.MessageBox(this, read.Message, QStringLiteral("NG"));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!PictureOf(*event->mimeData()).isNull())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QImage picture = PictureOf(*event->mimeData());
  if (picture.isNull())
    return;
  event->acceptProposedAction();
  TakePicture(picture);
}

void TForm1::AddCopyCommand() {
  auto* copy = new QAction(QStringLiteral("コピー"), QRCode1View);
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &TForm1::CopySymbol);
  QRCode1View->addAction(copy);
  QRCode1View->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Ctrl+C in the memo copies its selected text; with nothing selected, the symbol.
  Memo1->installEventFilter(this);
}

bool TForm1::SymbolOnShow() const {
  return FControlsShown && FSymbolMade;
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
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("コピーできませんでした。"), e,
                QStringLiteral("クリップボードに画像を置けませんでした。"),
                QStringLiteral("コピー"));
  }
}

void TForm1::ShowFailure(const QString& headline, const std::exception& failure,
                         const QString& otherwise, const QString& caption) {
  FServices.MessageBox(this, FailureText(headline, failure, otherwise), caption);
}

void TForm1::ShowVersion(std::int32_t version) {
  FVersion = version;
  SetLabelCaption(*LabelVerNum, QString::number(version));
}

void TForm1::FormCreate() {
  FLengthVersion = 0;
  SetLabelCaption(*LabelQRSZ,
                  QStringLiteral("上限 : 数字だけなら%1文字､英数だったら%2文字、日本語は%3文字")
                      .arg(MaxDigits)
                      .arg(MaxSingleByte)
                      .arg(MaxOther));
}

// The memo holds Unicode; the component takes Shift_JIS. A character with
// no Shift_JIS form is named, never replaced, and the user may have the
// symbol made in UTF-8 instead; the size buttons and arrows keep that choice
// (newMake false) until the next make asks again.
std::optional<TForm1::TMemoText> TForm1::MemoText(bool newMake) {
  std::string utf8 = Memo1->toPlainText().toStdString();
  if (!newMake && FCharset == qr::chsUTF8)
    return TMemoText{std::move(utf8), qr::chsUTF8};
  try {
    return TMemoText{qr::Utf8ToShiftJis(utf8), qr::chsShiftJIS};
  } catch (const qr::EConversionError& e) {
    const QString offer =
        ShiftJisRefusal(e) + QStringLiteral("\nUTF-8 で QR コードを作りますか?\n"
                                            "(UTF-8 を読めない読み取りアプリでは文字化けします)");
    if (!FServices.AskYesNo(this, offer, QStringLiteral("NG")))
      return std::nullopt;
    return TMemoText{std::move(utf8), qr::chsUTF8};
  }
}

// A UTF-8 text gets the smallest version that holds it at level H, or the
// highest the window makes, whose make then says how much is too long.
std::int32_t TForm1::Utf8Version(const std::string& text) {
  if (QRCode1.Charset() != qr::chsUTF8)
    QRCode1.SetCharset(qr::chsUTF8);
  const std::int32_t version =
      TFitProbe(QRCode1, qr::EclevelH).SmallestVersion(text, MaxWindowVersion);
  return version == 0 ? MaxWindowVersion : version;
}

bool TForm1::ApplySettings(std::uint8_t version) {
  if (Memo1->toPlainText().isEmpty())
    return false;
  const std::optional<TMemoText> text = MemoText(false);
  return text && ApplyText(version, *text);
}

// The memo's text, converted once by the caller, made at version. The
// length limits count Shift_JIS characters; a UTF-8 text is bounded by what
// version 14 holds.
bool TForm1::ApplyText(std::int32_t version, const TMemoText& text) {
  if (text.Charset == qr::chsShiftJIS && IsTextTooLong(text.Bytes)) {
    FServices.MessageBox(this, QStringLiteral("文字多すぎ"), QStringLiteral("NG"));
    return false;
  }
  const std::int32_t pxmag = RadioButton1->isChecked() ? 1 : RadioButton2->isChecked() ? 2 : 3;
  // Each write regenerates: the first three redraw the previous text, the last one the new text.
  QRCode1.SetVersion(version);
  QRCode1.SetPxmag(pxmag);
  QRCode1.SetEclevel(qr::EclevelH);
  if (QRCode1.Charset() != text.Charset)
    QRCode1.SetCharset(text.Charset);
  QRCode1.SetCode(text.Bytes);
  FMadeText = text.Bytes;
  FCharset = text.Charset;
  FSymbolMade = QRCode1.SymbolDisped();
  ShowMadeSymbolOnly();
  return true;
}

// When the chosen version cannot hold the text, the component keeps the
// picture of an earlier text. That symbol must not pass for this text: it is
// hidden and cannot be saved or printed, while the version label and the
// arrows stay so that the user can step the version up.
void TForm1::ShowMadeSymbolOnly() {
  QRCode1.SetVisible(FControlsShown && FSymbolMade);
  BtnSave->setEnabled(FSymbolMade);
  BtnPRT->setEnabled(FSymbolMade);
  const bool noSymbol = FControlsShown && !FSymbolMade;
  if (noSymbol)
    LabelNoSymbol->setText(NoSymbolReason());
  LabelNoSymbol->setVisible(noSymbol);
  // Changing the number helps only while a higher version can hold the text.
  LabelCapExp->setVisible(FControlsShown &&
                          (FSymbolMade || QRCode1.AllPiecesFit(MaxWindowVersion)));
}

// Why the last make drew nothing: the version is too small for the text, or
// the text is too long for any version the window makes.
QString TForm1::NoSymbolReason() {
  if (QRCode1.AllPiecesFit(MaxWindowVersion))
    return QStringLiteral("このバージョンには入りきりません。↑でバージョンを上げてください。");
  const std::int32_t remove =
      TFitProbe(QRCode1, qr::EclevelH).CharactersOver(FMadeText, MaxWindowVersion);
  return QStringLiteral("この文字列はこのウィンドウで作れる大きさ (バージョン%1) に入りきりません。"
                        "あと%2文字減らしてください。")
      .arg(MaxWindowVersion)
      .arg(remove);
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
  const std::int32_t version =
      text->Charset == qr::chsShiftJIS ? VersionForText(text->Bytes) : Utf8Version(text->Bytes);
  if (!ApplyText(version, *text))
    return;
  FLengthVersion = static_cast<std::uint8_t>(version);
  ShowVersion(version);
  ShowSymbolControls(true);
}

void TForm1::RBtnClick() {
  Memo1->setFocus();
  ApplySettings(static_cast<std::uint8_t>(FVersion));
}

void TForm1::BtnUpDnClick(bool up) {
  Memo1->setFocus();
  const std::int32_t next = StepVersion(FVersion, up, 1, FLengthVersion, MaxWindowVersion);
  if (next != FVersion && ApplySettings(static_cast<std::uint8_t>(next)))
    ShowVersion(next);
}

// The program's folder, as the name has always proposed; an installed
// program's folder is not writable, so the user's pictures folder then,
// made if it does not exist yet; where that cannot be made, the home folder.
QString TForm1::SaveFolder() const {
  const QString program = FServices.ProgramFolder();
  if (QFileInfo(program).isWritable())
    return program;
  const QString pictures = FServices.PicturesFolder();
  if (!pictures.isEmpty() && QDir().mkpath(pictures) && QFileInfo(pictures).isWritable())
    return pictures;
  return FServices.HomeFolder();
}

void TForm1::BtnSaveClick() {
  Memo1->setFocus();
  const std::time_t now = FServices.Now().toSecsSinceEpoch();
  std::tm local{};
  localtime_r(&now, &local);
  const std::string proposed = SaveFileName(QDir::toNativeSeparators(SaveFolder()).toStdString(),
                                            QDir::separator().toLatin1(), local);
  const QString chosen = FServices.AskSaveName(this, QString::fromStdString(proposed));
  if (chosen.isEmpty())
    return;
  const QString headline = QStringLiteral("%1 に保存できませんでした。").arg(chosen);
  const std::optional<TSaveFormat> format = SaveFormatOfName(chosen);
  if (!format) {
    FServices.MessageBox(this,
                         headline + QStringLiteral("\n保存できるのは .bmp、.png、.svg、.emf "
                                                   "のファイルです。"),
                         QStringLiteral("保存"));
    return;
  }
  try {
    if (!FSymbolMade)
      throw std::logic_error("there is no symbol to save");
    WriteSymbolFile(QRCode1, *format, QFile::encodeName(chosen).toStdString());
  } catch (const std::exception& e) {
    ShowFailure(headline, e, QStringLiteral("ファイルを書き込めませんでした。"),
                QStringLiteral("保存"));
  }
}

void TForm1::BtnPRTClick() {
  Memo1->setFocus();
  const std::unique_ptr<QPrinter> printer = FServices.DefaultPrinter();
  if (!printer) {
    FServices.MessageBox(this, QStringLiteral("プリンタがインストールされていません。"),
                         QStringLiteral("印刷"));
    return;
  }
  const qr::TBitmap* bitmap = QRCode1.Picture().AsBitmap();
  try {
    if (!FSymbolMade || bitmap == nullptr)
      throw std::logic_error("there is no symbol to print");
    qr::PrintBitmap(*printer, *bitmap);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("印刷できませんでした。"), e,
                QStringLiteral("プリンタで印刷を始められませんでした。"), QStringLiteral("印刷"));
  }
}

void TForm1::BtnClearClick() {
  Memo1->setFocus();
  Memo1->clear();
  ShowSymbolControls(false);
  RadioButton2->setChecked(true); // runs RBtnClick when it changes, which stops at the empty memo
  FLengthVersion = 0;
  FCharset = qr::chsShiftJIS;
}

void TForm1::BtnAppCloseClick() {
  close();
}

// The window has no frame to drag, so its background moves it: through the
// window manager where there is one, else by following the pointer.
void TForm1::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return QWidget::mousePressEvent(event);
  FDragging = windowHandle() == nullptr || !windowHandle()->startSystemMove();
  FDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragging || (event->buttons() & Qt::LeftButton) == 0)
    return QWidget::mouseMoveEvent(event);
  move(event->globalPosition().toPoint() - FDragOffset);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    FDragging = false;
  QWidget::mouseReleaseEvent(event);
}

} // namespace qrapp
