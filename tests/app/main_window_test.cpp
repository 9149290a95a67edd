// The maker window driven like a user, on Qt's offscreen platform.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "bmp_file.h"
#include "image_view.h"
#include "main_window.h"
#include "memo.h"
#include "qt_bitmap_image.h"
#include "zxing_reader.h"

using qrapp::TForm1;

namespace {

struct TMessage {
  QString Text, Caption;
};

// Stands in for the desktop: records message boxes, answers the save
// dialog and the printer as the test says, and tells a fixed time.
struct TFakeDesktop {
  QList<TMessage> Messages;
  QList<QString> Proposed;
  QString SaveAs;  // empty: the user cancels
  QString PdfFile; // empty: no printer installed
  QString ProgramFolder = QDir::tempPath();
  QDateTime Now = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5));

  qrapp::TFormServices Services() {
    qrapp::TFormServices s;
    s.MessageBox = [this](QWidget*, const QString& text, const QString& caption) {
      Messages.push_back({text, caption});
    };
    s.AskSaveName = [this](QWidget*, const QString& proposed) {
      Proposed.push_back(proposed);
      return SaveAs;
    };
    s.DefaultPrinter = [this]() -> std::unique_ptr<QPrinter> {
      if (PdfFile.isEmpty())
        return nullptr;
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(PdfFile);
      printer->setResolution(300);
      return printer;
    };
    s.Now = [this] { return Now; };
    s.ProgramFolder = [this] { return ProgramFolder; };
    return s;
  }
};

qrtest::TGreyImage Grey(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  qrtest::TGreyImage out{grey.width(), grey.height(), {}};
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    out.Pixels.insert(out.Pixels.end(), row, row + grey.width());
  }
  return out;
}

qrtest::TDecoded DecodeImage(const QImage& image) {
  return qrtest::DecodeGrey(Grey(image), false);
}

qrtest::TDecoded DecodeSymbol(const TForm1& form) {
  const qr::TBitmap* bitmap = form.QRCode1.Picture().AsBitmap();
  if (bitmap == nullptr)
    return {};
  return DecodeImage(qr::ToQImage(*bitmap));
}

QByteArray ShiftJis(const QString& text) {
  QStringEncoder encoder("Shift_JIS");
  return encoder.encode(text);
}

bool Shown(const QWidget* w) {
  return !w->isHidden();
}

} // namespace

class TMainWindowTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;
  int Runs = 0; // regenerations of QRCode1

  void Type(const QString& text) { Form->Memo1->setPlainText(text); }
  void Make(const QString& text) {
    Type(text);
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
  }
  QList<QWidget*> SymbolControls() const {
    return {Form->BtnClear, Form->BtnPRT,    Form->BtnSave,     Form->BtnUpDn0,
            Form->BtnUpDn1, Form->GroupBox1, Form->LabelCapExp, Form->LabelVerNum};
  }
  void ExpectInputState() {
    for (QWidget* w : SymbolControls())
      QVERIFY2(!Shown(w), qPrintable(w->objectName()));
    QVERIFY(!Form->QRCode1.Visible());
    for (QWidget* w :
         QList<QWidget*>{Form->Memo1, Form->LabelQRSZ, Form->BtnQR, Form->BtnAppClose}) {
      QVERIFY2(Shown(w), qPrintable(w->objectName()));
    }
  }

private slots:
  void init() {
    Desktop = TFakeDesktop();
    Form = std::make_unique<TForm1>(Desktop.Services());
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    Runs = 0;
    Form->QRCode1.SetOnPaintSymbol({"CountRuns", [this](qr::TQRCode&, bool) { ++Runs; }});
  }
  void cleanup() { Form.reset(); }

  void startState() {
    ExpectInputState();
    QCOMPARE(Form->size(), QSize(562, 548));
    QCOMPARE(Form->pos(), QPoint(212, 102));
    QVERIFY(Form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(Form->LabelQRSZ->text(),
             QStringLiteral("上限 : 数字だけなら468文字､英数だったら259文字、日本語は120文字"));
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("1"));
    QVERIFY(Form->RadioButton2->isChecked());
    QCOMPARE(Form->LengthVersion(), 0);
    // QRCode1 holds the hidden symbol of "Error": version 1, level L, 2 pixels per module.
    const qr::TQRCode& q = Form->QRCode1;
    QCOMPARE(q.Code(), std::string("Error"));
    QCOMPARE(q.Version(), 1);
    QCOMPARE(q.Eclevel(), 0);
    QCOMPARE(q.Pxmag(), 2);
    QVERIFY(q.Match());
    QCOMPARE(q.Width(), 58);
    QCOMPARE(q.Height(), 58);
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("Error"));
    // Tab order: the memo, the size buttons, the arrows, Make, Clear, Save, Print, Close.
    QWidget* w = Form->Memo1;
    QStringList order;
    do {
      if (w->focusPolicy() & Qt::TabFocus)
        order << w->objectName();
      w = w->nextInFocusChain();
    } while (w != Form->Memo1);
    QCOMPARE(order,
             (QStringList{"Memo1", "RadioButton1", "RadioButton2", "RadioButton3", "BtnUpDn0",
                          "BtnUpDn1", "BtnQR", "BtnClear", "BtnSave", "BtnPRT", "BtnAppClose"}));
  }

  void makeWithEmptyMemoDoesNothing() {
    Make("");
    ExpectInputState();
    QVERIFY(Desktop.Messages.isEmpty());
    QCOMPARE(Runs, 0);
  }

  void tooLongTextIsRefused() {
    Make(QString(469, QLatin1Char('9')));
    QCOMPARE(Desktop.Messages.size(), 1);
    QCOMPARE(Desktop.Messages[0].Text, QStringLiteral("文字多すぎ"));
    QCOMPARE(Desktop.Messages[0].Caption, QStringLiteral("NG"));
    ExpectInputState();
    QCOMPARE(Runs, 0);
    QCOMPARE(Form->QRCode1.Code(), std::string("Error"));
  }

  void fiveCapitalsMakeVersionOne() {
    Make("ABCDE");
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("1"));
    for (QWidget* w : SymbolControls())
      QVERIFY2(Shown(w), qPrintable(w->objectName()));
    QVERIFY(Form->QRCode1.Visible());
    QVERIFY(Form->BtnSave->isEnabled());
    QCOMPARE(Form->QRCode1.Version(), 1);
    QCOMPARE(Form->QRCode1.Eclevel(), 3);
    QCOMPARE(Form->QRCode1.Pxmag(), 2);
    QCOMPARE(Form->QRCode1.Width(), 58);
    QCOMPARE(Form->LengthVersion(), 1);
    const qrtest::TDecoded read = DecodeSymbol(*Form);
    QCOMPARE(read.Bytes, std::string("ABCDE"));
    QCOMPARE(read.EcLevel, std::string("H"));
  }

  // Version 4 at level H holds 34 bytes: the make fails, and the symbol of
  // the earlier text ("Error") must not stay on show for this one.
  void textTheVersionCannotHoldShowsNoSymbolUntilStepped() {
    const QString text(35, QLatin1Char('q'));
    Make(text);
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("4"));
    QVERIFY(!Form->QRCode1.SymbolDisped());
    QVERIFY(!Form->QRCode1.Visible());
    QVERIFY(!Form->BtnSave->isEnabled());
    QVERIFY(!Form->BtnPRT->isEnabled());
    for (QWidget* w :
         QList<QWidget*>{Form->BtnUpDn0, Form->BtnUpDn1, Form->LabelCapExp, Form->LabelVerNum}) {
      QVERIFY2(Shown(w), qPrintable(w->objectName()));
    }
    QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton);
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("5"));
    QCOMPARE(Form->QRCode1.Version(), 5);
    QVERIFY(Form->QRCode1.Visible());
    QVERIFY(Form->BtnSave->isEnabled() && Form->BtnPRT->isEnabled());
    QCOMPARE(QByteArray::fromStdString(DecodeSymbol(*Form).Bytes), ShiftJis(text));
  }

  void sizeButtonsRegenerateAtTheShownVersion() {
    Make("ABCDE");
    QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton); // version 2 shown
    Runs = 0;
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QCOMPARE(Form->QRCode1.Pxmag(), 3);
    QCOMPARE(Form->QRCode1.Version(), 2);
    QCOMPARE(Form->QRCode1.Width(), (25 + 8) * 3);
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("2"));
    QCOMPARE(Form->LengthVersion(), 1);
    QVERIFY(Runs > 0);
    Runs = 0;
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton); // already checked: nothing
    QCOMPARE(Runs, 0);
    QTest::mouseClick(Form->RadioButton1, Qt::LeftButton);
    QCOMPARE(Form->QRCode1.Width(), 25 + 8);
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("ABCDE"));
  }

  void arrowsStayBetweenTheLengthVersionAndFourteen() {
    Make("ABCDE");
    Runs = 0;
    QTest::mouseClick(Form->BtnUpDn0, Qt::LeftButton); // at the lower bound
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("1"));
    QCOMPARE(Runs, 0);
    for (int v = 2; v <= 14; ++v)
      QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton);
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("14"));
    QCOMPARE(Form->QRCode1.Version(), 14);
    Runs = 0;
    QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton); // at the upper bound
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("14"));
    QCOMPARE(Runs, 0);
    QTest::mouseClick(Form->BtnUpDn0, Qt::LeftButton);
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("13"));
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("ABCDE"));
  }

  void clearReturnsToInput() {
    Make("ABCDE");
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QTest::mouseClick(Form->BtnClear, Qt::LeftButton);
    ExpectInputState();
    QVERIFY(Form->Memo1->toPlainText().isEmpty());
    QVERIFY(Form->RadioButton2->isChecked());
    QCOMPARE(Form->LengthVersion(), 0);
    QCOMPARE(Form->QRCode1.Code(), std::string("ABCDE")); // the component keeps its text
    QVERIFY(Desktop.Messages.isEmpty());
  }

  void saveProposesATimedNameAndWritesTheBitmap() {
    QTemporaryDir dir;
    Desktop.ProgramFolder = dir.path();
    Desktop.SaveAs = dir.filePath("saved.bmp");
    Make("ABCDE");
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Proposed.size(), 1);
    const QString expected = QDir::toNativeSeparators(dir.path()) + QDir::separator() + "QR" +
                             Desktop.Now.toString("yyMMddHHmmss") + ".bmp";
    QCOMPARE(Desktop.Proposed[0], expected);
    QVERIFY(QRegularExpression("/QR[0-9]{12}\\.bmp$").match(Desktop.Proposed[0]).hasMatch());
    QVERIFY(Desktop.Messages.isEmpty());
    const auto saved = qr::ReadBmpFile(Desktop.SaveAs.toStdString());
    QCOMPARE(saved->PixelFormat(), qr::TPixelFormat::pf32bit);
    QCOMPARE(saved->Width(), 58);
    QCOMPARE(DecodeImage(qr::ToQImage(*saved)).Bytes, std::string("ABCDE"));
  }

  void saveElsewhereWhenTheProgramFolderIsNotWritable() {
    Desktop.ProgramFolder = "/nonexistent/qrmaker/bin";
    Make("ABCDE");
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton); // cancelled
    QCOMPARE(Desktop.Proposed.size(), 1);
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
      pictures = QDir::homePath();
    QVERIFY2(Desktop.Proposed[0].startsWith(pictures + QDir::separator() + "QR"),
             qPrintable(Desktop.Proposed[0]));
    QVERIFY(Desktop.Messages.isEmpty());
  }

  void failedSaveShowsItsMessageAndChangesNothing() {
    Desktop.SaveAs = "/nonexistent/folder/x.bmp";
    Make("ABCDE");
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Messages.size(), 1);
    QVERIFY(Desktop.Messages[0].Text.startsWith(QStringLiteral("保存できませんでした。")));
    QVERIFY(Desktop.Messages[0].Text.contains("/nonexistent/folder"));
    QVERIFY(!QFileInfo::exists(Desktop.SaveAs));
    QVERIFY(Form->QRCode1.Visible());
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("ABCDE"));
  }

  void printPutsThePictureOnAPage() {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils) is needed to read the printed page");
    QTemporaryDir dir;
    Desktop.PdfFile = dir.filePath("page.pdf");
    Make("PRINTED 123");
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QVERIFY(Desktop.Messages.isEmpty());
    QVERIFY(QFileInfo(Desktop.PdfFile).size() > 0);
    QProcess render;
    render.start(pdftoppm,
                 {"-r", "300", "-png", "-singlefile", Desktop.PdfFile, dir.filePath("page")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(dir.filePath("page.png"));
    QVERIFY(!page.isNull());
    const qrtest::TDecoded read = DecodeImage(page);
    QCOMPARE(read.Bytes, std::string("PRINTED 123"));
  }

  void printWithoutAPrinterSaysSo() {
    Make("ABCDE");
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QCOMPARE(Desktop.Messages.size(), 1);
    QCOMPARE(Desktop.Messages[0].Text, QStringLiteral("プリンタがインストールされていません。"));
    QVERIFY(Form->QRCode1.Visible());
  }

  void characterWithoutShiftJisIsRefusedByName() {
    Make(QStringLiteral("AB") + QString::fromUcs4(U"\U0001F600", 1) + "C");
    QCOMPARE(Desktop.Messages.size(), 1);
    const QString message = Desktop.Messages[0].Text;
    QVERIFY2(message.contains(QString::fromUcs4(U"\U0001F600", 1)), qPrintable(message));
    QVERIFY2(message.contains("U+1F600"), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("3文字目")), qPrintable(message));
    ExpectInputState();
    QCOMPARE(Runs, 0);
    QCOMPARE(Form->QRCode1.Code(), std::string("Error"));
  }

  void japaneseTextIsEncodedAsShiftJis() {
    const QString text = QStringLiteral("日本語のQRコード");
    Make(text);
    QCOMPARE(Form->LabelVerNum->text(), QStringLiteral("3")); // 9 characters, kind other
    QCOMPARE(QByteArray::fromStdString(DecodeSymbol(*Form).Bytes), ShiftJis(text));
  }

  void copyPutsTheSymbolOnTheClipboard() {
    Make("COPY ME");
    QGuiApplication::clipboard()->clear();
    // Ctrl+C in the memo with nothing selected copies the symbol.
    Form->Memo1->setFocus();
    QTest::keyClick(Form->Memo1, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    QCOMPARE(DecodeImage(copied).Bytes, std::string("COPY ME"));
    // With text selected, Ctrl+C copies the text as a memo does.
    Form->Memo1->selectAll();
    QTest::keyClick(Form->Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("COPY ME"));
    // The symbol's context menu holds the same command.
    const QList<QAction*> actions = Form->QRCode1View->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions[0]->text(), QStringLiteral("コピー"));
    QGuiApplication::clipboard()->clear();
    actions[0]->trigger();
    QCOMPARE(DecodeImage(QGuiApplication::clipboard()->image()).Bytes, std::string("COPY ME"));
  }

  void noCopyWhileTheSymbolIsNotShown() {
    Make(QString(35, QLatin1Char('q'))); // the version cannot hold it: no symbol on show
    QGuiApplication::clipboard()->setText("before");
    Form->Memo1->setFocus();
    Form->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(Form->Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
  }

  void closeClosesTheWindow() {
    QTest::mouseClick(Form->BtnAppClose, Qt::LeftButton);
    QVERIFY(!Form->isVisible());
  }
};

QTEST_MAIN(TMainWindowTest)
#include "main_window_test.moc"
