// A picture dropped on the maker window, or pasted into its memo: the text of
// its QR Code goes into the memo; anything that is not one text is refused
// with a message, and the window is left as it was.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "memory_graphics_factory.h"
#include "picture_text.h"
#include "qrcode.h"
#include "series_assembly.h"
#include "sjis.h"
#include "window_fixture.h"

using qrapp::TForm1;
using qrtest::TFakeDesktop;

namespace {

struct TSymbols {
  std::string Bytes;
  qr::TCharset Charset = qr::chsShiftJIS;
  qr::TQRMode Mode = qr::qrSingle;
  int Count = 1;
  bool Binary = false; // Bytes holds tilde escapes
};

// The symbols as the component draws them, on one sheet.
QImage Picture(const TSymbols& s) {
  qr::TMemoryGraphicsFactory graphics;
  auto code = std::make_unique<qr::TQRCode>(graphics);
  code->SetSymbolEnabled(false);
  code->SetMatch(true); // the picture is the whole sheet
  code->SetPxmag(4);
  code->SetVersion(10); // holds every piece here
  code->SetCharset(s.Charset);
  code->SetBinaryOperation(s.Binary);
  code->SetMode(s.Mode);
  code->SetCount(s.Count);
  code->SetColumn(4);
  code->SetCode(s.Bytes);
  code->SetSymbolEnabled(true);
  if (!code->SymbolDisped())
    qFatal("the test's symbols were not made");
  return qr::ToQImage(*code->Picture().AsBitmap()).copy();
}

// The symbol qrencode makes of text: UTF-8 bytes with no ECI header, as
// most makers and phone apps write them.
QImage QrencodePicture(const QString& text) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("qrencode.png"));
  QProcess qrencode;
  qrencode.start(QStringLiteral("qrencode"),
                 {QStringLiteral("-s"), QStringLiteral("4"), QStringLiteral("-o"), file, text});
  if (!qrencode.waitForFinished() || qrencode.exitCode() != 0)
    qFatal("qrencode made no symbol");
  return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The window's own conversion (CP932, which has the circled digits).
std::string Sjis(const QString& text) {
  return qr::Utf8ToShiftJis(text.toStdString());
}

// The sheet with the symbol of piece (0-based) of count painted over in white.
QImage WithoutPiece(QImage sheet, int piece, int count) {
  const int width = sheet.width() / count;
  QPainter painter(&sheet);
  painter.fillRect(piece * width, 0, width, sheet.height(), Qt::white);
  return sheet;
}

// The sheet photographed steeply from below its right end: its top left
// small and slanted.
QImage Steep(const QImage& sheet) {
  QImage photo(sheet.size(), QImage::Format_RGB32);
  photo.fill(Qt::white);
  const double w = sheet.width(), h = sheet.height();
  QTransform tilt;
  if (!QTransform::quadToQuad(QPolygonF({{0, 0}, {w, 0}, {w, h}, {0, h}}),
                              QPolygonF({{w * 0.255, h * 0.223}, {w, 0}, {w * 0.765, h}, {0, h}}),
                              tilt))
    qFatal("no tilt");
  QPainter painter(&photo);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setTransform(tilt);
  painter.drawImage(0, 0, sheet);
  return photo;
}

// The pieces of the picture's first series zxing-cpp reads without the
// second reader.
int PiecesWithoutZbar(const QImage& picture) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  qrread::TGreyPicture p{grey.width(), grey.height(), {}};
  for (int y = 0; y < grey.height(); ++y)
    p.Pixels.insert(p.Pixels.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
  for (const qrread::TRecord& r :
       qrread::Assemble(qrread::FindSymbols(p, "photo", 255, qrread::TSecondReader::None)))
    if (r.Series())
      return r.Count - int(r.Missing.size());
  return 0;
}

} // namespace

class TPictureDropTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;

  // Ctrl+V in the memo, with the picture on the (in-process) clipboard.
  void Paste(const QImage& picture) {
    QGuiApplication::clipboard()->setImage(picture);
    Form->Memo1->setFocus();
    QTest::keyClick(Form->Memo1, Qt::Key_V, Qt::ControlModifier);
  }

private slots:
  void init() {
    Desktop = {};
    Form = std::make_unique<TForm1>(Desktop.Services());
    Form->show();
  }

  // What each kind of picture gives: the memo's text, or the message.
  void TextOrMessage_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("text");    // empty: refused
    QTest::addColumn<QString>("message"); // a part of the message
    // 0x8160 reads back as FULLWIDTH TILDE, as the window's CP932 reads it:
    // made again from the memo, it is the same byte pair.
    QTest::newRow("Shift_JIS") << Picture({Sjis(QStringLiteral("QRコード メーカー 〜 ①"))})
                               << QStringLiteral("QRコード メーカー ～ ①") << QString();
    const QString emoji = QStringLiteral("UTF-8 🍣 and ü");
    QTest::newRow("UTF-8 after ECI")
        << Picture({emoji.toStdString(), qr::chsUTF8}) << emoji << QString();
    // Unmarked bytes that are UTF-8 are read as UTF-8, as phones and the
    // command line read them, not as Shift_JIS mojibake.
    QTest::newRow("UTF-8 without ECI") << QrencodePicture(QStringLiteral("こんにちは"))
                                       << QStringLiteral("こんにちは") << QString();
    QTest::newRow("UTF-8 without ECI, Latin") << QrencodePicture(QStringLiteral("naïve café"))
                                              << QStringLiteral("naïve café") << QString();
    const QString joined =
        QStringLiteral("一つの文章を三つの記号に分けて載せる。") + QString(60, QChar('x'));
    const QImage series = Picture({Sjis(joined), qr::chsShiftJIS, qr::qrConnect, 3});
    QTest::newRow("a whole series") << series << joined << QString();
    QTest::newRow("a series missing its second piece")
        << WithoutPiece(series, 1, 3) << QString() << QStringLiteral("全 3 個のうち 2 番目");
    QTest::newRow("control bytes") << Picture({"ab~00~cd", qr::chsShiftJIS, qr::qrSingle, 1, true})
                                   << QString() << QStringLiteral("文字ではありません");
    QTest::newRow("separate symbols")
        << Picture({"first and second", qr::chsShiftJIS, qr::qrPlus, 2}) << QString()
        << QStringLiteral("別々の QR コードが 2 個");
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("no symbol") << blank << QString() << QStringLiteral("見つかりませんでした");
  }
  void TextOrMessage() {
    QFETCH(QImage, picture);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Form->Memo1->setPlainText(QStringLiteral("before"));
    Form->Memo1->selectAll(); // the picture's text takes the selection's place
    Paste(picture);
    if (message.isEmpty()) {
      QVERIFY2(Desktop.Messages.isEmpty(), qPrintable(Desktop.Messages.value(0).Text));
      QCOMPARE(Form->Memo1->toPlainText(), text);
      QVERIFY(Desktop.Messages.isEmpty());
    } else {
      QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("before"));
      QCOMPARE(Desktop.Messages.size(), 1);
      QVERIFY2(Desktop.Messages.front().Text.contains(message),
               qPrintable(Desktop.Messages.front().Text));
    }
  }

  // A photo whose pieces zxing-cpp does not all find alone is read whole, by
  // the same reading as the command line's, zbar finding the rest.
  void ASteepPhotoIsReadWithTheSecondReader() {
    QString joined;
    for (int i = 0; i < 40; ++i)
      joined += QStringLiteral("傾いた写真%1。").arg(i);
    const QImage photo = Steep(Picture({Sjis(joined), qr::chsShiftJIS, qr::qrConnect, 12}));
    QVERIFY2(PiecesWithoutZbar(photo) < 12, "the case needs zbar");
    Paste(photo);
    QVERIFY2(Desktop.Messages.isEmpty(), qPrintable(Desktop.Messages.value(0).Text));
    QCOMPARE(Form->Memo1->toPlainText(), joined);
  }

  // The text goes in at the cursor, or in place of the selection, and one
  // undo takes each paste back whole.
  void PasteInsertsAtTheCursorAndUndoTakesItBack() {
    const QImage picture = Picture({"PASTED"});
    Form->Memo1->setPlainText(QStringLiteral("before after"));
    QTextCursor cursor = Form->Memo1->textCursor();
    cursor.setPosition(7); // "before |after"
    Form->Memo1->setTextCursor(cursor);
    Paste(picture);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("before PASTEDafter"));
    QCOMPARE(Form->Memo1->textCursor().position(), 13); // after the text put in
    cursor = Form->Memo1->textCursor();
    cursor.setPosition(13);
    cursor.setPosition(18, QTextCursor::KeepAnchor); // "after"
    Form->Memo1->setTextCursor(cursor);
    Paste(picture);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("before PASTEDPASTED"));
    QTest::keyClick(Form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("before PASTEDafter"));
    QTest::keyClick(Form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("before after"));
    QVERIFY(Desktop.Messages.isEmpty());
  }

  // A picture file dropped on the window itself, beside the memo.
  void AFileDroppedOnTheWindowFillsTheMemo() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    QVERIFY(Picture({Sjis(QStringLiteral("落とした画像"))}).save(file));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = Form->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &drop);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("落とした画像"));
    QVERIFY(!qrtest::Shown(Form->BtnSave)); // no symbol is made until the user asks
  }

  // A text file is no picture: the window does not take it.
  void ATextFileIsNotTakenAsAPicture() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("note.txt"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("just text\n");
    out.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(qrapp::PictureOf(data).isNull());
    QDragEnterEvent enter(Form->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &enter);
    QVERIFY(!enter.isAccepted());
  }
};

QTEST_MAIN(TPictureDropTest)
#include "picture_drop_test.moc"
