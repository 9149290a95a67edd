// A logo on the window's symbols: a picture dropped with Shift held, or a
// file chosen from the symbol's menu, is drawn in the middle of the symbol
// where the block rule lets it, the symbol still reads, and it can be
// removed. Without one the window draws what it always drew.
#include <QAction>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "image_view.h"
#include "qr_symbol.h"
#include "qt_bitmap_image.h"
#include "window_fixture.h"
#include "window_logo.h"

using qrapp::TForm1;
using qrtest::TFakeDesktop;

namespace {

const QColor LogoRed(200, 30, 40);

// A red disc with a white bar, on a transparent ground.
QImage LogoPicture() {
  QImage logo(64, 64, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  painter.setPen(Qt::NoPen);
  painter.setBrush(LogoRed);
  painter.drawEllipse(2, 2, 60, 60);
  painter.setBrush(Qt::white);
  painter.drawRect(14, 27, 36, 10);
  return logo;
}

QImage SymbolPicture(const TForm1& form) {
  const qr::TBitmap* bitmap = form.QRCode1.Picture().AsBitmap();
  return bitmap == nullptr ? QImage() : qr::ToQImage(*bitmap).copy();
}

int RedPixels(const QImage& picture) {
  int red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      red += picture.pixelColor(x, y) == LogoRed;
  return red;
}

// The symbol as a phone would see it larger: four screen pixels a pixel.
QString ReadSymbol(const TForm1& form) {
  const QImage picture = SymbolPicture(form);
  const qrtest::TDecoded read =
      qrtest::DecodeImage(picture.scaled(picture.width() * 4, picture.height() * 4));
  return QString::fromStdString(read.Bytes);
}

} // namespace

class TWindowLogoTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;
  const QString Text = QStringLiteral("https://example.com/window/logo");

  void Make(const QString& text) {
    Form->Memo1->setPlainText(text);
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
  }
  void Drop(const QString& file, Qt::KeyboardModifiers modifiers) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = Form->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(Form.get(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(Form.get(), &drop);
  }
  QAction* SymbolMenuEntry(const QString& text) {
    for (QAction* action : Form->QRCode1View->actions())
      if (action->text() == text)
        return action;
    return nullptr;
  }

private slots:
  void init() {
    Desktop = {};
    Form = std::make_unique<TForm1>(Desktop.Services());
    Form->show();
  }

  void NothingIsDrawnOverTheSymbolByDefault() {
    Make(Text);
    QVERIFY(!Form->HasLogo());
    QVERIFY(Form->QRCode1.DrawingStyle().IsPlain());
    QCOMPARE(RedPixels(SymbolPicture(*Form)), 0);
    QCOMPARE(ReadSymbol(*Form), Text);
    QVERIFY(!SymbolMenuEntry(QStringLiteral("ロゴを外す"))->isEnabled());
  }

  // Dropped with Shift, the picture is the logo and the memo keeps its text;
  // the next make keeps the logo.
  void APictureDroppedWithShiftBecomesTheLogo() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(LogoPicture().save(file));
    Make(Text);
    Drop(file, Qt::ShiftModifier);
    QCOMPARE(Form->Memo1->toPlainText(), Text);
    QVERIFY(Desktop.Messages.isEmpty());
    QVERIFY(Form->HasLogo());
    QCOMPARE(Form->QRCode1.Eclevel(), qr::EclevelH);
    QVERIFY(Form->QRCode1.DrawingStyle().HasLogo());
    QVERIFY(RedPixels(SymbolPicture(*Form)) > 0);
    QCOMPARE(ReadSymbol(*Form), Text);
    QVERIFY(SymbolMenuEntry(QStringLiteral("ロゴを外す"))->isEnabled());

    const QString other = QStringLiteral("second text");
    Make(other);
    QVERIFY(RedPixels(SymbolPicture(*Form)) > 0);
    QCOMPARE(ReadSymbol(*Form), other);
  }

  // The menu's entries: a file chosen (PNG or SVG) is the logo, a cancelled
  // dialog changes nothing, a file that is no picture says why, and the
  // remove entry takes the logo away.
  void TheMenuSetsAndRemovesTheLogo() {
    QTemporaryDir dir;
    Make(Text);
    QAction* set = SymbolMenuEntry(QStringLiteral("ロゴを設定…"));
    QAction* remove = SymbolMenuEntry(QStringLiteral("ロゴを外す"));
    QVERIFY(set != nullptr && remove != nullptr);

    Desktop.LogoFile.clear();
    set->trigger();
    QVERIFY(!Form->HasLogo());

    Desktop.LogoFile = dir.filePath(QStringLiteral("note.txt"));
    QFile note(Desktop.LogoFile);
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("not a picture\n");
    note.close();
    set->trigger();
    QVERIFY(!Form->HasLogo());
    QCOMPARE(Desktop.Messages.size(), 1);

    // A FIFO (or device) is never opened: the window would wait for a
    // writer for good, or read without end.
    Desktop.LogoFile = dir.filePath(QStringLiteral("fifo.png"));
    QVERIFY(mkfifo(QFile::encodeName(Desktop.LogoFile).constData(), 0600) == 0);
    set->trigger();
    QVERIFY(!Form->HasLogo());
    QCOMPARE(Desktop.Messages.size(), 2);
    QVERIFY2(Desktop.Messages[1].Text.contains(QStringLiteral("a FIFO, not a regular file")),
             qPrintable(Desktop.Messages[1].Text));
    Desktop.LogoFile = QStringLiteral("/dev/zero");
    set->trigger();
    QVERIFY(!Form->HasLogo());
    QCOMPARE(Desktop.Messages.size(), 3);

    Desktop.LogoFile = dir.filePath(QStringLiteral("logo.svg"));
    QFile svg(Desktop.LogoFile);
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
              "<circle cx='5' cy='5' r='5' fill='rgb(200,30,40)'/></svg>");
    svg.close();
    set->trigger();
    QVERIFY(Form->HasLogo());
    QVERIFY(RedPixels(SymbolPicture(*Form)) > 0);
    QCOMPARE(ReadSymbol(*Form), Text);

    remove->trigger();
    QVERIFY(!Form->HasLogo());
    QVERIFY(Form->QRCode1.DrawingStyle().IsPlain());
    QCOMPARE(RedPixels(SymbolPicture(*Form)), 0);
    QVERIFY(!remove->isEnabled());
  }

  // The logo follows the version the window makes, at the largest width
  // that fits it, its middle alignment pattern drawn over the logo where
  // it has one (version 7 on); every symbol still reads.
  void TheLogoFollowsTheVersion() {
    Form->SetLogo(LogoPicture());
    for (int version : {4, 5, 7, 10, 14}) { // the text needs 4 at level H
      Form->Memo1->setPlainText(Text);
      QVERIFY(Form->ApplySettings(std::uint8_t(version)));
      QCOMPARE(Form->QRCode1.Version(), version);
      const qr::TDrawingStyle& style = Form->QRCode1.DrawingStyle();
      QVERIFY2(style.HasLogo(), qPrintable(QString::number(version)));
      QVERIFY(style.LogoPercent > 0 && style.LogoPercent <= qrapp::WindowLogoPercent);
      QVERIFY(RedPixels(SymbolPicture(*Form)) > 0);
      QCOMPARE(ReadSymbol(*Form), Text);
    }
  }
};

QTEST_MAIN(TWindowLogoTest)
#include "window_logo_test.moc"
