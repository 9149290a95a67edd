// 「ラベル印刷…」 from the assembled window: the sheets listed and searched,
// the memo's lines or a CSV file made into labels with the command line's
// own label code, a preview at the sheet's proportions, a PDF on the sheet's
// paper whose every label scans, a message for each row that gives no
// label, and the choices remembered.
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "label_dialog.h"
#include "main_window.h"
#include "window_fixture.h"

using qrapp::TForm1;
using qrapp::TLabelDialog;
using qrtest::TFakeDesktop;

namespace {

QString Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(120000))
    return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Every symbol zbar finds on the PDF's pages, rendered at 150 dpi, sorted.
QStringList ScannedLabels(const QString& pdf, const QTemporaryDir& dir) {
  Run("pdftoppm", {"-r", "150", "-png", pdf, dir.filePath("page")});
  QStringList texts;
  for (const QString& page : QDir(dir.path()).entryList({"page-*.png"})) {
    const QString out =
        Run("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", dir.filePath(page)});
    texts << out.split('\n', Qt::SkipEmptyParts);
  }
  texts.sort();
  return texts;
}

bool SelectSheet(TLabelDialog& dialog, const QString& name) {
  for (int i = 0; i < dialog.Sheets->count(); ++i) {
    if (dialog.Sheets->item(i)->data(Qt::UserRole).toString() == name) {
      dialog.Sheets->setCurrentRow(i);
      return true;
    }
  }
  return false;
}

} // namespace

class TLabelDialogTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;

  TLabelDialog* OpenDialog() {
    QTest::mouseClick(Form->BtnLabels, Qt::LeftButton);
    auto* dialog = Form->findChild<TLabelDialog*>();
    if (dialog != nullptr)
      dialog->setObjectName("open dialog");
    return dialog;
  }

private slots:
  void init() { QVERIFY(qrtest::OpenWindow(Desktop, Form)); }
  void cleanup() { Form.reset(); }

  // The built-in A4 sheets and the installed templates, found by a search
  // of brand, part or size.
  void sheetsAreListedAndSearched() {
    TLabelDialog* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->Sheets->count() > 6);
    QCOMPARE(dialog->SheetName(), QStringLiteral("A4-12")); // the first, when none is kept
    dialog->Search->setText(QStringLiteral("hisago"));
    int shown = 0;
    for (int i = 0; i < dialog->Sheets->count(); ++i) {
      const QListWidgetItem* item = dialog->Sheets->item(i);
      if (!item->isHidden()) {
        ++shown;
        QVERIFY2(item->text().contains("Hisago", Qt::CaseInsensitive), qPrintable(item->text()));
      }
    }
    QVERIFY(shown > 0 && shown < dialog->Sheets->count());
    dialog->Search->setText(QStringLiteral("70 x 37"));
    QVERIFY(!dialog->Sheets->item(3)->isHidden()); // A4-24
    QVERIFY(dialog->Sheets->item(0)->isHidden());  // A4-12, 99 x 45 mm
  }

  // The memo's lines, one label each, previewed at the sheet's proportions
  // and saved as a PDF on A4 whose labels all scan; the sheet and the
  // offset are remembered for the next time.
  void memoLinesMakeASheet() {
    Form->Memo1->setPlainText(QStringLiteral("LABEL ONE\nラベル二\n\nLABEL THREE"));
    TLabelDialog* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(SelectSheet(*dialog, "A4-24"));
    dialog->OffsetX->setValue(1.5);
    dialog->UpdatePreview();
    QCOMPARE(dialog->PreviewPages().size(), 1);
    const QImage page = dialog->PreviewPages().front();
    QVERIFY2(std::abs(double(page.width()) / page.height() - 210.0 / 297.0) < 0.01,
             qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));
    QVERIFY2(dialog->Messages->toPlainText().isEmpty(),
             qPrintable(dialog->Messages->toPlainText()));
    QTemporaryDir dir;
    Desktop.PdfSaveAs = dir.filePath("labels.pdf");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(Desktop.PdfSaveAs));
    const QString info = Run("pdfinfo", {Desktop.PdfSaveAs});
    QVERIFY2(info.contains("(A4)") && info.contains(QRegularExpression("Pages: +1\\n")),
             qPrintable(info));
    QCOMPARE(ScannedLabels(Desktop.PdfSaveAs, dir),
             (QStringList{"LABEL ONE", "LABEL THREE", QStringLiteral("ラベル二")}));
    dialog->close();
    QTRY_VERIFY(Form->findChild<TLabelDialog*>() == nullptr);

    TLabelDialog* again = OpenDialog();
    QVERIFY(again != nullptr);
    QCOMPARE(again->SheetName(), QStringLiteral("A4-24"));
    QCOMPARE(again->OffsetX->value(), 1.5);
  }

  // A CSV file's rows with captions and copies; a row no symbol holds is
  // named by its line and the others are still made.
  void csvRowsWithAMessageForTheRowThatGivesNoLabel() {
    QTemporaryDir dir;
    Desktop.RowsFile = dir.filePath("rows.csv");
    {
      QFile csv(Desktop.RowsFile);
      QVERIFY(csv.open(QIODevice::WriteOnly));
      csv.write("text,comment,copies\n"
                "ALPHA,first,2\n"
                "BETA,second,\n" +
                QByteArray(3000, 'x') + ",too long,1\n");
    }
    TLabelDialog* dialog = OpenDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(SelectSheet(*dialog, "A4-12"));
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
      if (b->text() == QStringLiteral("参照…"))
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QVERIFY(dialog->FromFile->isChecked());
    QCOMPARE(dialog->RowsFile->text(), Desktop.RowsFile);
    Desktop.PdfSaveAs = dir.filePath("rows.pdf");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(Desktop.PdfSaveAs));
    const QString messages = dialog->Messages->toPlainText();
    QVERIFY2(messages.startsWith(QStringLiteral("4行目: ")) && !messages.contains('\n'),
             qPrintable(messages));
    QCOMPARE(ScannedLabels(Desktop.PdfSaveAs, dir), (QStringList{"ALPHA", "ALPHA", "BETA"}));
  }
};

QTEST_MAIN(TLabelDialogTest)
#include "label_dialog_test.moc"
