// The maker window's files and pages: the save folder, saving as each file
// type and reading it back, and printing at the size the screen shows.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "bmp_file.h"
#include "png_file.h"
#include "vector_readers.h"
#include "window_fixture.h"

using qrapp::TForm1;
using qrtest::DecodeImage;
using qrtest::DecodeSymbol;
using qrtest::TFakeDesktop;

namespace {

// The box around the dark pixels of a page, in page pixels.
QRect DarkBox(const QImage& page) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      if (row[x] < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The share of the box's pixels that are neither black nor white: blurred
// module edges.
double GreyShare(const QImage& page, const QRect& box) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  int greys = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = box.left(); x <= box.right(); ++x)
      greys += row[x] > 64 && row[x] < 192;
  }
  return double(greys) / (box.width() * box.height());
}

double Millimetres(int pixels, int dpi) {
  return pixels * 25.4 / dpi;
}

} // namespace

class TWindowFilesTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;

  void Make(const QString& text) {
    Form->Memo1->setPlainText(text);
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
  }
  void NewForm() {
    Form = std::make_unique<TForm1>(Desktop.Services());
    Form->show();
  }

  // Prints the window's symbol to a PDF file and renders the page at dpi.
  QImage PrintedPage(const QTemporaryDir& dir, int dpi) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
      qFatal("pdftoppm (poppler-utils) is needed to read the printed page");
    Desktop.PdfFile = dir.filePath("page.pdf");
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QProcess render;
    render.start(pdftoppm, {"-r", QString::number(dpi), "-png", "-singlefile", Desktop.PdfFile,
                            dir.filePath("page")});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
      return {};
    return QImage(dir.filePath("page.png"));
  }

private slots:
  void init() {
    Desktop = TFakeDesktop();
    NewForm();
  }
  void cleanup() { Form.reset(); }

  void saveProposesATimedNameAndWritesTheBitmap() {
    QTemporaryDir dir;
    Desktop.ProgramFolder = dir.path();
    Desktop.SaveAs = dir.filePath("saved.bmp");
    NewForm();
    Make("ABCDE");
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Proposed.size(), 1);
    const QString expected = QDir::toNativeSeparators(dir.path()) + QDir::separator() + "QR" +
                             Desktop.Now.toString("yyMMddHHmmss") + ".bmp";
    QCOMPARE(Desktop.Proposed[0], expected);
    QVERIFY(QRegularExpression("/QR[0-9]{12}\\.bmp$").match(Desktop.Proposed[0]).hasMatch());
    QVERIFY(Desktop.Messages.isEmpty());
    const auto saved = qr::ReadBmpFile(Desktop.SaveAs.toStdString());
    // The picture is drawn at 32 bits; the file holds its two colours in one.
    QCOMPARE(saved->PixelFormat(), qr::TPixelFormat::pf1bit);
    QCOMPARE(saved->Width(), 58);
    QCOMPARE(DecodeImage(qr::ToQImage(*saved)).Bytes, std::string("ABCDE"));
  }

  // Where the proposed name lies when the program's folder is not writable.
  void saveFolderFallsBack_data() {
    QTest::addColumn<QString>("pictures"); // relative to the test's folder; "-" for none
    QTest::addColumn<QString>("expected"); // "pictures" or "home"
    QTest::newRow("pictures folder exists") << "Pictures"
                                            << "pictures";
    QTest::newRow("pictures folder is made") << "missing/Pictures"
                                             << "pictures";
    QTest::newRow("pictures folder cannot be made") << "file/Pictures"
                                                    << "home";
    QTest::newRow("no pictures folder known") << "-"
                                              << "home";
  }
  void saveFolderFallsBack() {
    QFETCH(QString, pictures);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Pictures") && QDir(dir.path()).mkpath("home"));
    QFile file(dir.filePath("file")); // a file where a folder would have to be
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Desktop.ProgramFolder = "/nonexistent/qrmaker/bin";
    Desktop.PicturesFolder = pictures == "-" ? QString() : dir.filePath(pictures);
    Desktop.HomeFolder = dir.filePath("home");
    NewForm();
    Make("ABCDE");
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton); // cancelled
    QCOMPARE(Desktop.Proposed.size(), 1);
    const QString folder = expected == "pictures" ? Desktop.PicturesFolder : Desktop.HomeFolder;
    QVERIFY2(Desktop.Proposed[0].startsWith(folder + QDir::separator() + "QR"),
             qPrintable(Desktop.Proposed[0]));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(Desktop.Messages.isEmpty());
  }

  // Each type by its ending, in any letter case, read back by its own reader.
  void saveAsEachFileType_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "saved.bmp";
    QTest::newRow("png") << "saved.png";
    QTest::newRow("PNG in capitals") << "SAVED.PNG";
    QTest::newRow("svg") << "saved.svg";
    QTest::newRow("emf") << "saved.emf";
  }
  void saveAsEachFileType() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    Desktop.SaveAs = dir.filePath(name);
    NewForm();
    Make("SAVE AS 42");
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QVERIFY2(Desktop.Messages.isEmpty(),
             qPrintable(Desktop.Messages.isEmpty() ? "" : Desktop.Messages[0].Text));
    const std::string path = Desktop.SaveAs.toStdString();
    const QString suffix = QFileInfo(name).suffix().toLower();
    qrtest::TDecoded read;
    int width = 0; // the picture's width in pixels
    if (suffix == "bmp" || suffix == "png") {
      const auto saved = suffix == "bmp" ? qr::ReadBmpFile(path) : qr::ReadPngFile(path);
      width = saved->Width();
      read = DecodeImage(qr::ToQImage(*saved));
      // The file states its physical size, a pixel being 1/96 inch, as
      // ImageMagick reads it.
      QProcess identify;
      identify.start("identify",
                     {"-units", "PixelsPerInch", "-format",
                      "%[fx:round(resolution.x)] %[fx:round(resolution.y)]", Desktop.SaveAs});
      QVERIFY(identify.waitForFinished(30000));
      QCOMPARE(QString::fromLatin1(identify.readAllStandardOutput()).trimmed(),
               QStringLiteral("96 96"));
    } else {
      read = qrtest::DecodeVectorFile(path);
      width = qrtest::RasteriseWithReader(path).Width;
    }
    QCOMPARE(read.Bytes, std::string("SAVE AS 42"));
    // The picture's own size, version 2 at 3x; the vector readers' rasters may
    // round the far edge up by a pixel, and emf2svg takes right - left of the
    // EMF's inclusive bounds as the width, one pixel short.
    const int least = Form->QRCode1.Width() - (suffix == "emf" ? 1 : 0);
    QVERIFY2(
        width >= least && width <= Form->QRCode1.Width() + 1,
        qPrintable(QString("%1 pixels wide, expected %2").arg(width).arg(Form->QRCode1.Width())));
    // The window shows the bitmap again after a vector file.
    QVERIFY(Form->QRCode1.Picture().AsBitmap() != nullptr);
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("SAVE AS 42"));
  }

  // A PDF page through the command line's print module: the picture's own
  // size (one pixel 1/96 inch, so 0.75 pt), and read back from a rendering at
  // 96 dpi, pixel for pixel the picture.
  void saveAsPdfHasThePicturesSizeAndDecodes() {
    QTemporaryDir dir;
    Desktop.SaveAs = dir.filePath("saved.pdf");
    NewForm();
    Make(QStringLiteral("PDF の保存 https://example.com/"));
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QVERIFY2(Desktop.Messages.isEmpty(),
             qPrintable(Desktop.Messages.isEmpty() ? "" : Desktop.Messages[0].Text));
    const int width = Form->QRCode1.Width();
    QProcess info;
    info.start("pdfinfo", {Desktop.SaveAs});
    QVERIFY(info.waitForFinished(30000) && info.exitCode() == 0);
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")
            .match(QString::fromLatin1(info.readAllStandardOutput()));
    QVERIFY(size.hasMatch());
    QCOMPARE(size.captured(1).toDouble(), width * 0.75);
    QCOMPARE(size.captured(2).toDouble(), Form->QRCode1.Height() * 0.75);
    QProcess render;
    render.start("pdftoppm",
                 {"-r", "96", "-png", "-singlefile", Desktop.SaveAs, dir.filePath("rendered")});
    QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
    const QImage page(dir.filePath("rendered.png"));
    QCOMPARE(page.width(), width);
    QCOMPARE(QByteArray::fromStdString(DecodeImage(page).Bytes),
             qrtest::ShiftJis(QStringLiteral("PDF の保存 https://example.com/")));
    QVERIFY(Form->QRCode1.Picture().AsBitmap() != nullptr);
  }

  void saveWithAnUnknownEndingSaysWhichExist() {
    QTemporaryDir dir;
    Desktop.SaveAs = dir.filePath("saved.jpg");
    NewForm();
    Make("ABCDE");
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Messages.size(), 1);
    QVERIFY2(Desktop.Messages[0].Text.contains(".png"), qPrintable(Desktop.Messages[0].Text));
    QVERIFY(!QFileInfo::exists(Desktop.SaveAs));
  }

  // The message is Japanese: the system's reason in Japanese, never its English text.
  void failedSaveShowsItsMessageAndChangesNothing() {
    Desktop.SaveAs = "/nonexistent/folder/x.bmp";
    NewForm();
    Make("ABCDE");
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Messages.size(), 1);
    const QString text = Desktop.Messages[0].Text;
    QVERIFY2(text.contains(QStringLiteral("保存できませんでした。")), qPrintable(text));
    QVERIFY2(text.contains("/nonexistent/folder"), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("指定されたフォルダまたはファイルがありません。")),
             qPrintable(text));
    QVERIFY2(!text.contains("No such file") && !text.contains("cannot"), qPrintable(text));
    QVERIFY(!QFileInfo::exists(Desktop.SaveAs));
    QVERIFY(Form->QRCode1.Visible());
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("ABCDE"));
  }

  // A read-only file is not replaced: the message says the permission is
  // missing, as for any file the user may not write.
  void saveOverAReadOnlyFileIsRefused() {
    QTemporaryDir dir;
    Desktop.SaveAs = dir.filePath("kept.png");
    {
      QFile old(Desktop.SaveAs);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    QVERIFY(QFile::setPermissions(Desktop.SaveAs, QFile::ReadOwner | QFile::ReadGroup));
    NewForm();
    Make("ABCDE");
    Desktop.Answer = true; // yes, replace it
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Questions.size(), 1);
    QCOMPARE(Desktop.Messages.size(), 1);
    const QString text = Desktop.Messages[0].Text;
    QVERIFY2(text.contains(QStringLiteral("保存できませんでした。")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("アクセスが拒否されました。")), qPrintable(text));
    QFile kept(Desktop.SaveAs);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
  }

  // An existing file is replaced only when the user says so; no opens the
  // dialog again, at the name chosen, and leaves the file as it was.
  void saveAsksBeforeReplacing() {
    QTemporaryDir dir;
    const QString existing = dir.filePath("existing.png");
    {
      QFile old(existing);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    Make("ABCDE");
    Desktop.NextSaveAs = {existing, dir.filePath("other.png")};
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Questions.size(), 1);
    QVERIFY2(Desktop.Questions[0].Text.contains(QStringLiteral("「existing.png」はすでにあります")),
             qPrintable(Desktop.Questions[0].Text));
    QVERIFY2(Desktop.Questions[0].Text.contains(QStringLiteral("置き換えますか")),
             qPrintable(Desktop.Questions[0].Text));
    QCOMPARE(Desktop.Proposed.size(), 2);
    QCOMPARE(Desktop.Proposed[1], existing); // back in the dialog at the name chosen
    QFile kept(existing);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    kept.close();
    QCOMPARE(DecodeImage(QImage(dir.filePath("other.png"))).Bytes, std::string("ABCDE"));
    // Yes replaces it.
    Desktop.Answer = true;
    Desktop.SaveAs = existing;
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Questions.size(), 2);
    QCOMPARE(DecodeImage(QImage(existing)).Bytes, std::string("ABCDE"));
    QVERIFY(Desktop.Messages.isEmpty());
  }

  // A print job is named after the start of the text and the program, so
  // that print queues and PDF printers show what it is; a Wi-Fi password
  // stays out of the name.
  void printJobCarriesATitle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("text") << QStringLiteral("Price list\nsecond line")
                          << QStringLiteral("Price list - QRコード作成");
    QTest::newRow("long text") << QString(40, 'L')
                               << QString(30, 'L') + QStringLiteral("… - QRコード作成");
    QTest::newRow("Wi-Fi") << QStringLiteral("WIFI:T:WPA;S:Office;P:secret;;")
                           << QStringLiteral("QRコード作成");
  }
  void printJobCarriesATitle() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    QTemporaryDir dir;
    Make(text);
    Desktop.PdfFile = dir.filePath("titled.pdf");
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QVERIFY(QFileInfo(Desktop.PdfFile).size() > 0);
    QCOMPARE(Form->PrintTitle(), title);
    QProcess info;
    info.start("pdfinfo", {Desktop.PdfFile});
    QVERIFY(info.waitForFinished(60000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^Title: +(.*)$"), QRegularExpression::MultilineOption)
            .match(out);
    QVERIFY2(line.hasMatch(), qPrintable(out));
    QCOMPARE(line.captured(1), title);
  }

  // The page shows the symbol at the screen's size: one picture pixel is
  // 1/96 inch, whatever the printer's resolution (the PDF printer has 1200 dpi).
  void printShowsTheScreenSizeAndScans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modules"); // a side of the symbol, without the quiet zone
    QTest::addColumn<int>("pxmag");
    QTest::newRow("version 3 at 2x") << "PRINTED 123" << 29 << 2;
    QTest::newRow("version 5 at 3x") << QString(40, 'P') << 37 << 3;
    QTest::newRow("version 1 at 1x") << "ONE" << 21 << 1;
  }
  void printShowsTheScreenSizeAndScans() {
    QFETCH(QString, text);
    QFETCH(int, modules);
    QFETCH(int, pxmag);
    QTemporaryDir dir;
    Make(text);
    QRadioButton* size[] = {Form->RadioButton1, Form->RadioButton2, Form->RadioButton3};
    QTest::mouseClick(size[pxmag - 1], Qt::LeftButton);
    QCOMPARE(Form->QRCode1.Pxmag(), pxmag);
    constexpr int dpi = 300;
    const QImage page = PrintedPage(dir, dpi);
    QVERIFY(Desktop.Messages.isEmpty());
    QVERIFY(!page.isNull());
    const QRect box = DarkBox(page);
    const double expected = modules * pxmag * 25.4 / 96; // the symbol on a 96-dpi screen
    QVERIFY2(std::abs(Millimetres(box.width(), dpi) - expected) <= expected * 0.05,
             qPrintable(QString("%1 mm wide, expected %2 mm")
                            .arg(Millimetres(box.width(), dpi))
                            .arg(expected)));
    QVERIFY(std::abs(Millimetres(box.height(), dpi) - expected) <= expected * 0.05);
    // At the top-left of the printable area: the quiet zone lies inside the margins.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    const int quiet = 4 * pxmag * dpi / 96;
    QVERIFY2(std::abs(box.left() - printable.left() - quiet) <= 2 &&
                 std::abs(box.top() - printable.top() - quiet) <= 2,
             qPrintable(QString("symbol at %1, %2").arg(box.left()).arg(box.top())));
    QCOMPARE(DecodeImage(page).Bytes, text.toStdString());
    // Modules are sharp: a module edge turns at most the one rendered pixel it
    // crosses grey, where a smoothed enlargement spreads it over several. Per
    // module width (6.25 rendered pixels at 2x) the grey share stays below 0.8
    // pixels when sharp; a smoothed page shows about 1.4.
    const double greyPerModule = GreyShare(page, box) * pxmag * dpi / 96;
    QVERIFY2(greyPerModule < 0.8, qPrintable(QString::number(greyPerModule)));
  }

  void printWithoutAPrinterSaysSo() {
    Desktop.PrintState = qrapp::TPrintState::NoPrinter;
    Make("ABCDE");
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QCOMPARE(Desktop.Messages.size(), 1);
    QCOMPARE(Desktop.Messages[0].Text, QStringLiteral("プリンタがインストールされていません。"));
    QVERIFY(Form->QRCode1.Visible());
  }
};

QTEST_MAIN(TWindowFilesTest)
#include "window_files_test.moc"
