/*
 * Lets the user choose a label sheet, its contents and its adjustments, and leaves the making of
 * labels to a command-line tool. Arguments turns the controls into options, and Run starts the
 * tool with them plus the output options that tell a preview, a PDF and a print apart, then sorts
 * its error output into messages. Changes restart a short timer whose end redraws the preview from
 * page pictures in the work folder. The choices are stored after a save or print that succeeds and
 * are read back when the dialog opens.
 */
#include "label_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qrapp {
namespace {

constexpr int PreviewDpi = 40;
// The pages are drawn where two printer dots are no more than the smallest
// module a label may have (0.25 mm), so that the preview holds exactly the
// labels the print makes; each page is then shown at PreviewDpi.
constexpr int DrawnDpi = 204;
// A quiet time after the last change, so that a spin box being stepped does not start the tool at
// every step.
constexpr int PreviewPauseMs = 300;
// How long one run of the tool may take (a long CSV makes many pages).
constexpr int RunTimeoutMs = 10 * 60 * 1000;

const char* const SheetKey = "Labels/Sheet";
const char* const OffsetXKey = "Labels/OffsetX";
const char* const OffsetYKey = "Labels/OffsetY";
const char* const CaptionKey = "Labels/CaptionPt";
const char* const FromFileKey = "Labels/FromFile";
const char* const RowsFileKey = "Labels/RowsFile";

// "qrmaker-cli: line 3: why" is a row that gave no label; any other line
// says why nothing was written.
QString RowMessage(const QString& line, bool& aboutRow) {
  static const QString prefix = QStringLiteral("qrmaker-cli: ");
  QString text = line.startsWith(prefix) ? line.mid(prefix.size()) : line;
  if (text.startsWith(QStringLiteral("line "))) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon > 5) {
      aboutRow = true;
      return QStringLiteral("%1行目: %2").arg(text.mid(5, colon - 5), text.mid(colon + 2));
    }
  }
  aboutRow = false;
  return QStringLiteral("ラベルを作れませんでした: ") + text;
}

} // namespace

// Builds the controls, connects them, writes the memo's rows and only then fills the list and
// recalls the choices. The signals that recalling raises merely restart the timer, so one preview
// follows them all.
TLabelDialog::TLabelDialog(const QString& memoText, TLabelServices services, QWidget* parent)
    : QDialog(parent), FServices(std::move(services)), FMemoText(memoText) {
  setWindowTitle(QStringLiteral("ラベル印刷"));
  auto* columns = new QHBoxLayout(this);
  auto* choices = new QVBoxLayout;
  columns->addLayout(choices, 1);

  choices->addWidget(new QLabel(QStringLiteral("ラベル用紙 (メーカー・品番・サイズで検索)"), this));
  Search = new QLineEdit(this);
  Search->setObjectName("Search");
  Search->setPlaceholderText(QStringLiteral("例: hisago 24、A-One、70 x 37"));
  choices->addWidget(Search);
  Sheets = new QListWidget(this);
  Sheets->setObjectName("Sheets");
  choices->addWidget(Sheets, 1);

  auto* form = new QFormLayout;
  FromMemo = new QRadioButton(QStringLiteral("メモの各行"), this);
  FromFile = new QRadioButton(QStringLiteral("CSV/TSV ファイル"), this);
  FromMemo->setChecked(true);
  RowsFile = new QLineEdit(this);
  RowsFile->setObjectName("RowsFile");
  auto* browse = new QPushButton(QStringLiteral("参照…"), this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FromFile);
  fileRow->addWidget(RowsFile, 1);
  fileRow->addWidget(browse);
  form->addRow(QStringLiteral("内容"), FromMemo);
  form->addRow(QString(), fileRow);
  Start = new QSpinBox(this);
  Start->setRange(1, 10000);
  form->addRow(QStringLiteral("最初のラベル (何面目から)"), Start);
  OffsetX = new QDoubleSpinBox(this);
  OffsetY = new QDoubleSpinBox(this);
  for (QDoubleSpinBox* offset : {OffsetX, OffsetY}) {
    offset->setRange(-20, 20);
    offset->setDecimals(1);
    offset->setSingleStep(0.5);
    offset->setSuffix(QStringLiteral(" mm"));
  }
  auto* offsets = new QHBoxLayout;
  offsets->addWidget(new QLabel(QStringLiteral("右へ"), this));
  offsets->addWidget(OffsetX);
  offsets->addWidget(new QLabel(QStringLiteral("下へ"), this));
  offsets->addWidget(OffsetY);
  form->addRow(QStringLiteral("印刷位置の補正"), offsets);
  CaptionPt = new QSpinBox(this);
  CaptionPt->setRange(4, 72);
  CaptionPt->setValue(9);
  CaptionPt->setSuffix(QStringLiteral(" pt"));
  form->addRow(QStringLiteral("キャプションの文字サイズ"), CaptionPt);
  Printers = new QComboBox(this);
  Printers->addItems(QPrinterInfo::availablePrinterNames());
  // The default printer is selected if it is in the list; otherwise the selection stays as it was.
  Printers->setCurrentText(QPrinterInfo::defaultPrinterName());
  form->addRow(QStringLiteral("プリンタ"), Printers);
  choices->addLayout(form);
  Messages = new QPlainTextEdit(this);
  Messages->setObjectName("Messages");
  Messages->setReadOnly(true);
  Messages->setMaximumHeight(Messages->fontMetrics().lineSpacing() * 5);
  choices->addWidget(Messages);
  FStatus = new QLabel(this);
  choices->addWidget(FStatus);
  auto* buttons = new QDialogButtonBox(this);
  PrintButton = buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::ActionRole);
  SaveButton = buttons->addButton(QStringLiteral("PDFに保存…"), QDialogButtonBox::ActionRole);
  buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
  // With no printer listed the button is off, while saving a PDF remains possible.
  PrintButton->setEnabled(Printers->count() > 0);
  PrintButton->setDefault(true); // Enter prints
  choices->addWidget(buttons);

  auto* scroll = new QScrollArea(this);
  auto* pages = new QWidget(scroll);
  FPagesBox = new QVBoxLayout(pages);
  scroll->setWidget(pages);
  scroll->setWidgetResizable(true);
  // Room for a page nine inches wide at the preview's scale: 40 * 9 = 360 pixels.
  scroll->setMinimumWidth(PreviewDpi * 9);
  columns->addWidget(scroll);
  resize(900, 640);

  FPreviewTimer.setSingleShot(true);
  FPreviewTimer.setInterval(PreviewPauseMs);
  connect(&FPreviewTimer, &QTimer::timeout, this, &TLabelDialog::UpdatePreview);
  // Starting a running QTimer begins its interval again, so several quick changes end in one
  // preview.
  auto later = [this] { FPreviewTimer.start(); };
  connect(Search, &QLineEdit::textChanged, this, &TLabelDialog::FilterSheets);
  connect(Sheets, &QListWidget::currentRowChanged, this, later);
  // One radio button is enough to watch: the two share a parent and exclude each other, so
  // choosing either one toggles FromMemo.
  connect(FromMemo, &QRadioButton::toggled, this, later);
  // Waits for Enter or for the focus to leave, so a half-typed path is not tried.
  connect(RowsFile, &QLineEdit::editingFinished, this, later);
  connect(Start, &QSpinBox::valueChanged, this, later);
  connect(OffsetX, &QDoubleSpinBox::valueChanged, this, later);
  connect(OffsetY, &QDoubleSpinBox::valueChanged, this, later);
  connect(CaptionPt, &QSpinBox::valueChanged, this, later);
  connect(browse, &QPushButton::clicked, this, &TLabelDialog::AskRows);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(PrintButton, &QPushButton::clicked, this, &TLabelDialog::Print);
  connect(SaveButton, &QPushButton::clicked, this, [this] {
    const QString file =
        FServices.AskPdfName(this, QDir::home().filePath(QStringLiteral("labels.pdf")));
    if (!file.isEmpty())
      SavePdf(file);
  });

  // The memo's lines, one label each; blank lines give none.
  QFile rows(FWork.filePath(QStringLiteral("rows.txt")));
  // Written once, as the memo's text is fixed for the dialog's life. Arguments names the same file
  // when the memo is the source.
  if (rows.open(QIODevice::WriteOnly)) {
    for (const QString& line : FMemoText.split(QLatin1Char('\n'))) {
      if (!line.trimmed().isEmpty())
        rows.write(line.toUtf8() + '\n');
    }
  }
  // The list must be filled before Recall, which looks for the stored sheet among its items.
  FillSheets();
  Recall();
  // The timer fires from the event loop, so the first preview runs after this constructor has
  // returned and rows has been closed with its contents written out.
  FPreviewTimer.start();
}

TLabelDialog::~TLabelDialog() = default;

// The sheets as the tool lists them: name, description, labels a sheet and
// label size, tab-separated.
void TLabelDialog::FillSheets() {
  QProcess list;
  list.start(FServices.CliProgram, {QStringLiteral("--labels-list"), QString()});
  // A tool that does not start, does not end in time or returns a nonzero code leaves the list
  // empty, and with it SheetName().
  if (!list.waitForFinished(RunTimeoutMs) || list.exitCode() != 0) {
    Messages->setPlainText(QStringLiteral("ラベル用紙の一覧を読めませんでした: ") +
                           QString::fromUtf8(list.readAllStandardError()).trimmed());
    return;
  }
  for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Skips lines without all four fields, such as the empty piece after the last line break.
    if (fields.size() < 4)
      continue;
    // Only the first word of the third field is shown, so a field that starts "24 " appears as
    // 24面.
    auto* item = new QListWidgetItem(
        QStringLiteral("%1 — %2 (%3面、%4)")
            .arg(fields[0], fields[1], fields[2].section(QLatin1Char(' '), 0, 0), fields[3]),
        Sheets);
    // The bare name is kept beside the composed text, because the tool and the settings need it
    // alone.
    item->setData(Qt::UserRole, fields[0]);
  }
}

// Every word of the search in the sheet's line, without case.
void TLabelDialog::FilterSheets() {
  // Empty parts are dropped, so extra spaces do not matter and an empty search shows every sheet.
  // Words may match in any order and in different parts of the line: "hisago 24" needs both
  // somewhere.
  const QStringList words = Search->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int i = 0; i < Sheets->count(); ++i) {
    QListWidgetItem* item = Sheets->item(i);
    bool shown = true;
    for (const QString& word : words)
      shown = shown && item->text().contains(word, Qt::CaseInsensitive);
    item->setHidden(!shown);
  }
}

QString TLabelDialog::SheetName() const {
  const QListWidgetItem* item = Sheets->currentItem();
  return item == nullptr ? QString() : item->data(Qt::UserRole).toString();
}

// The options that preview, PDF and print have in common, which keeps the three in step; where the
// result goes is added by the caller of Run.
QStringList TLabelDialog::Arguments() const {
  QStringList args = {QStringLiteral("--labels"),
                      SheetName(),
                      QStringLiteral("--start"),
                      QString::number(Start->value()),
                      QStringLiteral("--offset-mm"),
                      QStringLiteral("%1,%2").arg(QString::number(OffsetX->value()),
                                                  QString::number(OffsetY->value())),
                      QStringLiteral("--font-size"),
                      QString::number(CaptionPt->value())};
  if (FromFile->isChecked()) {
    // Only the ending tsv, in upper or lower case, selects tab-separated reading; other endings,
    // .txt among them, are passed as csv.
    const bool tsv = QFileInfo(RowsFile->text()).suffix().compare("tsv", Qt::CaseInsensitive) == 0;
    args << QStringLiteral("--batch") << RowsFile->text() << QStringLiteral("--batch-format")
         << (tsv ? QStringLiteral("tsv") : QStringLiteral("csv"));
  } else {
    args << QStringLiteral("--batch") << FWork.filePath(QStringLiteral("rows.txt"));
  }
  return args;
}

// Runs the tool and waits for it, blocking the dialog meanwhile. Rows that gave no label are
// reported but do not make the result false; another line on the error output, or a process that
// fails, does.
bool TLabelDialog::Run(const QStringList& extra) {
  if (SheetName().isEmpty()) {
    Messages->setPlainText(QStringLiteral("ラベル用紙を選んでください。"));
    return false;
  }
  QProcess tool;
  tool.start(FServices.CliProgram, Arguments() + extra);
  const bool finished = tool.waitForFinished(RunTimeoutMs);
  QStringList rows, failures;
  // The error output is read even after a failed wait, so whatever the tool said before then is
  // still shown.
  for (const QString& line : QString::fromUtf8(tool.readAllStandardError()).split('\n')) {
    if (line.trimmed().isEmpty())
      continue;
    bool aboutRow = false;
    const QString message = RowMessage(line, aboutRow);
    (aboutRow ? rows : failures) << message;
  }
  // Tested first, because waitForFinished also returns false for a process that never started, and
  // the two cases need different messages. A tool that is still running is killed when the
  // QProcess goes out of scope at the end of Run.
  if (tool.error() == QProcess::FailedToStart)
    failures << QStringLiteral("ラベルを作れませんでした: %1 を実行できません。")
                    .arg(FServices.CliProgram);
  else if (!finished)
    failures << QStringLiteral("ラベルを作れませんでした: %1 が終わりません。")
                    .arg(QFileInfo(FServices.CliProgram).fileName());
  else if (tool.exitStatus() != QProcess::NormalExit)
    failures << QStringLiteral("ラベルを作れませんでした: %1 が異常終了しました。")
                    .arg(QFileInfo(FServices.CliProgram).fileName());
  // Failures come before the row messages so that they are seen first in the small box. An empty
  // result also clears what the last run left there.
  Messages->setPlainText((failures + rows).join(QLatin1Char('\n')));
  return failures.isEmpty();
}

// Redraws the preview from a fresh run of the tool. Stopping the timer first drops a waiting
// request that this run already answers.
void TLabelDialog::UpdatePreview() {
  FPreviewTimer.stop();
  // Old pictures must go before the run: if three pages became two, the loop below would otherwise
  // pick up the stale page-3.png.
  QDir work(FWork.path());
  for (const QString& old : work.entryList({QStringLiteral("page-*.png")}))
    work.remove(old);
  FPages.clear();
  const QString pattern = FWork.filePath(QStringLiteral("page.png"));
  if (Run({QStringLiteral("--outlines"), QStringLiteral("--dpi"), QString::number(DrawnDpi),
           QStringLiteral("-o"), pattern})) {
    // The number of pages is not known beforehand, so reading goes on from page-1.png until a
    // number has no readable picture.
    for (int n = 1;; ++n) {
      QImageReader reader(FWork.filePath(QStringLiteral("page-%1.png").arg(n)));
      if (!reader.canRead())
        break;
      // Scales while reading, so the full-size picture need not be kept. A page 2040 pixels wide,
      // ten inches at 204 dpi, becomes 400 pixels at 40 dpi.
      reader.setScaledSize(reader.size() * (double(PreviewDpi) / DrawnDpi));
      const QImage page = reader.read();
      if (page.isNull())
        break;
      FPages << page;
    }
  }
  // Also called after a failed run, when FPages is empty, so that the old pages do not stay beside
  // new choices.
  ShowPages();
}

void TLabelDialog::ShowPages() {
  // takeAt hands the item over to the caller, so both the widget and its layout item are deleted
  // here. The stretch has no widget, and deleting its null pointer does nothing.
  while (QLayoutItem* item = FPagesBox->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const QImage& page : FPages) {
    auto* shown = new QLabel(FPagesBox->parentWidget());
    shown->setPixmap(QPixmap::fromImage(page));
    shown->setFrameShape(QFrame::Box);
    FPagesBox->addWidget(shown);
  }
  // The stretch takes up the spare height below the pages and keeps them at the top. The loop
  // above removes it again next time, so stretches do not pile up.
  FPagesBox->addStretch();
  // Replaces whatever status stood here, including the note of an earlier save or print.
  FStatus->setText(FPages.isEmpty() ? QString() : QStringLiteral("%1ページ").arg(FPages.size()));
}

// Succeeds only when the run reports no failure and the file is there; only then are the choices
// remembered.
bool TLabelDialog::SavePdf(const QString& file) {
  if (!Run({QStringLiteral("-o"), file}) || !QFileInfo::exists(file))
    return false;
  Remember();
  FStatus->setText(QStringLiteral("%1 に保存しました。").arg(file));
  return true;
}

// On the sheet's own paper at 100 %: the tool sends its PDF to the printer
// with no fitting to the page.
bool TLabelDialog::Print() {
  // Checked before Run, so the tool is not started with an empty printer name.
  if (Printers->currentText().isEmpty()) {
    Messages->setPlainText(QStringLiteral("プリンタがありません。"));
    return false;
  }
  if (!Run({QStringLiteral("--print"), Printers->currentText()}))
    return false;
  Remember();
  FStatus->setText(QStringLiteral("印刷を「%1」に送りました。").arg(Printers->currentText()));
  return true;
}

void TLabelDialog::AskRows() {
  const QString file = FServices.AskRowsFile(this);
  if (file.isEmpty())
    return;
  RowsFile->setText(file);
  FromFile->setChecked(true);
  // Needed although choosing FromFile can start the timer too: if it was already checked nothing
  // toggles, and setText does not raise editingFinished.
  FPreviewTimer.start();
}

void TLabelDialog::Remember() {
  // Both an unset function and a null result mean that nothing is to be remembered.
  const std::unique_ptr<QSettings> settings = FServices.Settings ? FServices.Settings() : nullptr;
  if (!settings)
    return;
  // The sheet is stored by name, not by row, so it is found again if the tool lists its sheets in
  // another order.
  settings->setValue(SheetKey, SheetName());
  settings->setValue(OffsetXKey, OffsetX->value());
  settings->setValue(OffsetYKey, OffsetY->value());
  settings->setValue(CaptionKey, CaptionPt->value());
  settings->setValue(FromFileKey, FromFile->isChecked());
  settings->setValue(RowsFileKey, RowsFile->text());
}

// The choices of the last print or save; the first sheet when none is kept.
void TLabelDialog::Recall() {
  const std::unique_ptr<QSettings> settings = FServices.Settings ? FServices.Settings() : nullptr;
  const QString sheet = settings ? settings->value(SheetKey).toString() : QString();
  // The first row is selected beforehand, so it stands when the stored name is missing or no
  // longer listed.
  Sheets->setCurrentRow(0);
  for (int i = 0; i < Sheets->count(); ++i) {
    if (Sheets->item(i)->data(Qt::UserRole).toString() == sheet)
      Sheets->setCurrentRow(i);
  }
  if (!settings)
    return;
  // The spin boxes clamp what they are given, so a stored offset of 35 becomes 20.
  OffsetX->setValue(settings->value(OffsetXKey, 0.0).toDouble());
  OffsetY->setValue(settings->value(OffsetYKey, 0.0).toDouble());
  CaptionPt->setValue(settings->value(CaptionKey, 9).toInt());
  // The path is restored before the source is chosen, since the choice reads it: a stored file
  // source without a path falls back to the memo.
  RowsFile->setText(settings->value(RowsFileKey).toString());
  (settings->value(FromFileKey, false).toBool() && !RowsFile->text().isEmpty() ? FromFile
                                                                               : FromMemo)
      ->setChecked(true);
}

} // namespace qrapp
