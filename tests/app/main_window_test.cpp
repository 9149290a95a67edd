// The maker window driven like a user, on Qt's offscreen platform.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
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
#include "translation.h"
#include "window_fixture.h"
#include "zxing_reader.h"

using qrapp::TForm1;

using qrtest::DecodeImage;
using qrtest::DecodeSymbol;
using qrtest::ShiftJis;
using qrtest::Shown;
using qrtest::TFakeDesktop;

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
    for (QWidget* w : QList<QWidget*>{Form->Memo1, Form->LabelQRSZ, Form->BtnQR, Form->BtnAppClose,
                                      Form->BtnPayload, Form->BtnLabels}) {
      QVERIFY2(Shown(w), qPrintable(w->objectName()));
    }
  }

private slots:
  void init() {
    QVERIFY(qrtest::OpenWindow(Desktop, Form));
    Runs = 0;
    Form->QRCode1.SetOnPaintSymbol({"CountRuns", [this](qr::TQRCode&, bool) { ++Runs; }});
  }
  void cleanup() { Form.reset(); }

  void startState() {
    ExpectInputState();
    QCOMPARE(Form->size(), QSize(562, 548));
    QCOMPARE(Form->pos(), QPoint(212, 102));
    QVERIFY(Form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(
        Form->LabelQRSZ->text(),
        QStringLiteral("上限 : 数字だけなら468文字､英大文字と数字は259文字、ほかの半角は194文字、"
                       "日本語は120文字"));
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
    // Tab order: the memo, Make, the size buttons, the arrows, Clear, Save, Print, Close.
    QWidget* w = Form->Memo1;
    QStringList order;
    do {
      if (w->focusPolicy() & Qt::TabFocus)
        order << w->objectName();
      w = w->nextInFocusChain();
    } while (w != Form->Memo1);
    QCOMPARE(order, (QStringList{"Memo1", "BtnQR", "RadioButton1", "RadioButton2", "RadioButton3",
                                 "BtnUpDn0", "BtnUpDn1", "BtnClear", "BtnSave", "BtnPRT",
                                 "BtnAppClose", "BtnPayload", "BtnLabels"}));
  }

  void makeWithEmptyMemoDoesNothing() {
    Make("");
    ExpectInputState();
    QVERIFY(Desktop.Messages.isEmpty());
    QCOMPARE(Runs, 0);
  }

  // A text over the limit is not made; the window's own line, not a box,
  // says so and how many characters to take off, for every kind of text.
  void tooLongTextIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("remove");
    QTest::newRow("digits") << QString(469, QLatin1Char('9')) << 1;
    QTest::newRow("capitals") << QString(262, QLatin1Char('Q')) << 3;
    QTest::newRow("Japanese") << QString(125, QChar(0x6F22)) << 5;
    QTest::newRow("one kana before 150 letters") << QChar(0x3042) + QString(150, 'q') << 31;
  }
  void tooLongTextIsRefused() {
    QFETCH(QString, text);
    QFETCH(int, remove);
    Make(text);
    QVERIFY(Desktop.Messages.isEmpty());
    ExpectInputState();
    QCOMPARE(Runs, 0);
    QCOMPARE(Form->QRCode1.Code(), std::string("Error"));
    QVERIFY(Shown(Form->LabelNoSymbol));
    const QString line = Form->LabelNoSymbol->text();
    QVERIFY2(line.startsWith(QStringLiteral("文字多すぎ")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("あと%1文字減らして").arg(remove)), qPrintable(line));
    // The count is exact: that many fewer make a symbol.
    Make(text.left(text.size() - remove));
    QVERIFY(Form->QRCode1.SymbolDisped() && Form->QRCode1.Visible());
    QVERIFY(!Shown(Form->LabelNoSymbol));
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

  // A text edited after the make so that the shown version cannot hold it
  // (version 4 at level H holds 34 bytes): the symbol of the earlier text
  // must not stay on show for this one.
  void textTheVersionCannotHoldShowsNoSymbolUntilStepped() {
    const QString text(35, QLatin1Char('q'));
    Make(QString(21, 'Q')); // version 4 by its length
    Type(text);
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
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

  // Clear empties the window; the size chosen stays for the next text.
  void clearReturnsToInput() {
    Make("ABCDE");
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QTest::mouseClick(Form->BtnClear, Qt::LeftButton);
    ExpectInputState();
    QVERIFY(Form->Memo1->toPlainText().isEmpty());
    QVERIFY(Form->RadioButton3->isChecked());
    QCOMPARE(Form->LengthVersion(), 0);
    QCOMPARE(Form->QRCode1.Code(), std::string("ABCDE")); // the component keeps its text
    QVERIFY(Desktop.Messages.isEmpty());
    Make("FGHIJ");
    QCOMPARE(Form->QRCode1.Pxmag(), 3);
    QTest::keyClick(Form->Memo1, Qt::Key_Escape); // Esc clears the same way
    QVERIFY(Form->RadioButton3->isChecked());
    Make("KLMNO");
    QCOMPARE(Form->QRCode1.Pxmag(), 3);
  }

  void tabLeavesTheMemo() {
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    Form->Memo1->setFocus();
    QTest::keyClicks(Form->Memo1, "AB");
    QTest::keyClick(Form->Memo1, Qt::Key_Tab);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("AB"));
    QCOMPARE(QApplication::focusWidget(), Form->BtnQR); // the next control on show
    QTest::keyClick(Form->BtnQR, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Form->Memo1);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("AB"));
  }

  // "14" must show whole beside the arrows, and the label not cover them.
  void twoDigitVersionsShowWhole() {
    Make("ABCDE");
    while (Form->ShownVersion() < 14)
      QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton);
    QLabel* label = Form->LabelVerNum;
    QCOMPARE(label->text(), QStringLiteral("14"));
    QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance("14"),
             qPrintable(QString("%1 px for %2 px of digits")
                            .arg(label->width())
                            .arg(label->fontMetrics().horizontalAdvance("14"))));
    QVERIFY(label->geometry().right() < Form->BtnUpDn0->geometry().left());
    QVERIFY(label->geometry().left() >=
            Form->LabelCapExp->geometry().left() +
                Form->LabelCapExp->fontMetrics().horizontalAdvance(Form->LabelCapExp->text()));
    // Back to one digit, it keeps its stored place.
    for (int v = 14; v > 1; --v)
      QTest::mouseClick(Form->BtnUpDn0, Qt::LeftButton);
    QCOMPARE(label->geometry(), QRect(483, 178, 22, 21));
  }

  // The line in the symbol's place says why there is no symbol.
  void noSymbolLineSaysUpRaisesTheVersion() {
    Make(QString(21, 'Q'));
    Type(QString(35, QLatin1Char('q'))); // version 4 holds 34 bytes
    QTest::mouseClick(Form->RadioButton1, Qt::LeftButton);
    QVERIFY(Shown(Form->LabelNoSymbol));
    QVERIFY2(Form->LabelNoSymbol->text().contains(QStringLiteral("↑")),
             qPrintable(Form->LabelNoSymbol->text()));
    QVERIFY(Shown(Form->LabelCapExp));
    QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton);
    QVERIFY(Form->QRCode1.Visible());
    QVERIFY(!Shown(Form->LabelNoSymbol));
  }

  // 200 lowercase letters fit no version up to 14 at level H, nor do 200
  // "é" in UTF-8. The line gives the number of characters to remove (not
  // bytes), and that number is exact.
  void noSymbolLineSaysHowMuchIsTooLong_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("Shift_JIS") << QString(200, QLatin1Char('u')) << false;
    QTest::newRow("UTF-8") << QString(200, QChar(0xE9)) << true;
  }
  void noSymbolLineSaysHowMuchIsTooLong() {
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    Desktop.Answer = utf8; // yes to the UTF-8 offer
    Make(text);
    QCOMPARE(Form->QRCode1.Charset(), utf8 ? qr::chsUTF8 : qr::chsShiftJIS);
    QVERIFY(!Form->QRCode1.SymbolDisped());
    const QString line = Form->LabelNoSymbol->text();
    QVERIFY(Shown(Form->LabelNoSymbol));
    QVERIFY(!Shown(Form->LabelCapExp)); // changing the number does not help
    const QRegularExpressionMatch number =
        QRegularExpression(QStringLiteral("あと(\\d+)文字")).match(line);
    QVERIFY2(number.hasMatch(), qPrintable(line));
    const int remove = number.captured(1).toInt();
    QVERIFY(remove > 0 && remove < 200);
    Type(text.left(200 - remove));
    QVERIFY(Form->ApplySettings(14));
    QVERIFY(Form->QRCode1.SymbolDisped());
    Type(text.left(200 - remove + 1));
    QVERIFY(Form->ApplySettings(14));
    QVERIFY(!Form->QRCode1.SymbolDisped());
  }

  // Without a window manager the window follows the pointer itself, and only
  // while the button is held: a move after the release leaves it in place.
  void dragMovesTheWindowUntilRelease() {
    const QPoint start = Form->pos();
    const QPoint grip(300, 450); // white background
    QTest::mousePress(Form.get(), Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 25)),
                     QPointF(Form->mapToGlobal(grip) + QPoint(40, 25)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(Form.get(), &move);
    QCOMPARE(Form->pos(), start + QPoint(40, 25));
    QTest::mouseRelease(Form.get(), Qt::LeftButton, {}, grip);
    QMouseEvent stray(QEvent::MouseMove, QPointF(10, 10),
                      QPointF(Form->mapToGlobal(QPoint(10, 10))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Form.get(), &stray);
    QCOMPARE(Form->pos(), start + QPoint(40, 25));
  }

  void windowIconIsTheProgramsSymbol() {
    const QIcon icon = Form->windowIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(icon.availableSizes().value(0, QSize(132, 132))).toImage();
    QCOMPARE(DecodeImage(image).Bytes, std::string("QR Code Maker"));
  }

  // Qt's own dialogs and buttons speak Japanese, as the window does.
  void qtTextsAreJapanese() {
    QVERIFY(qrapp::InstallJapaneseQtTranslation(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    const QString saveAs = QCoreApplication::translate("QFileDialog", "Save As");
    QVERIFY2(saveAs != "Save As" && !saveAs.isEmpty(), qPrintable(saveAs));
  }

  // A character with no Shift_JIS form is named; answering no to the offer
  // of UTF-8 leaves everything as it was.
  void characterWithoutShiftJisIsNamedAndNoChangesNothing() {
    Make(QStringLiteral("AB") + QString::fromUcs4(U"\U0001F600", 1) + "C");
    QCOMPARE(Desktop.Questions.size(), 1);
    QVERIFY(Desktop.Messages.isEmpty());
    const QString question = Desktop.Questions[0].Text;
    QVERIFY2(question.contains(QString::fromUcs4(U"\U0001F600", 1)), qPrintable(question));
    QVERIFY2(question.contains("U+1F600"), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("3文字目")), qPrintable(question));
    QVERIFY2(question.contains("UTF-8"), qPrintable(question));
    ExpectInputState();
    QCOMPARE(Runs, 0);
    QCOMPARE(Form->QRCode1.Code(), std::string("Error"));
    QCOMPARE(Form->QRCode1.Charset(), qr::chsShiftJIS);
  }

  // Yes makes the symbol in UTF-8 at level H, in the smallest version that
  // holds it; the arrows and size buttons keep UTF-8 without asking again.
  void textOutsideShiftJisCanBeMadeInUtf8() {
    Desktop.Answer = true;
    const QString text = QStringLiteral("café crème ") + QString::fromUcs4(U"\U0001F600", 1);
    Make(text);
    QCOMPARE(Desktop.Questions.size(), 1); // é is the first character without a Shift_JIS form
    QVERIFY2(Desktop.Questions[0].Text.contains(QStringLiteral("「é」")),
             qPrintable(Desktop.Questions[0].Text));
    QCOMPARE(Form->QRCode1.Charset(), qr::chsUTF8);
    QVERIFY(Form->QRCode1.SymbolDisped() && Form->QRCode1.Visible());
    QCOMPARE(Form->QRCode1.Eclevel(), 3);
    const qrtest::TDecoded read = DecodeSymbol(*Form);
    QVERIFY(read.HasEci);
    QCOMPARE(QString::fromStdString(read.Text), text);
    // The smallest version: the one below does not hold it.
    const int version = Form->QRCode1.Version();
    QCOMPARE(Form->LengthVersion(), version);
    QCOMPARE(Form->ShownVersion(), version);
    QVERIFY(version > 1);
    Type(text);
    QVERIFY(Form->ApplySettings(static_cast<std::uint8_t>(version - 1)));
    QVERIFY(!Form->QRCode1.SymbolDisped());
    QVERIFY(Form->ApplySettings(static_cast<std::uint8_t>(version)));
    QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton);
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QCOMPARE(Form->QRCode1.Version(), version + 1);
    QCOMPARE(QString::fromStdString(DecodeSymbol(*Form).Text), text);
    QCOMPARE(Desktop.Questions.size(), 1);
    // A new make of a Shift_JIS text is Shift_JIS again, as specified.
    Make("ABCDE");
    QCOMPARE(Form->QRCode1.Charset(), qr::chsShiftJIS);
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("ABCDE"));
    QVERIFY(!DecodeSymbol(*Form).HasEci);
  }

  // The system's table writes these as the backslash and tilde bytes: they
  // have no Shift_JIS form either, and yes makes them in UTF-8 as they are.
  void lookAlikesAreOfferedUtf8_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("yen") << QStringLiteral("¥500") << QStringLiteral("「¥」(U+00A5、1文字目)");
    QTest::newRow("overline") << QStringLiteral("a‾") << QStringLiteral("「‾」(U+203E、2文字目)");
  }
  void lookAlikesAreOfferedUtf8() {
    QFETCH(QString, text);
    QFETCH(QString, named);
    Desktop.Answer = true;
    Make(text);
    QCOMPARE(Desktop.Questions.size(), 1);
    QVERIFY2(Desktop.Questions[0].Text.contains(named), qPrintable(Desktop.Questions[0].Text));
    QCOMPARE(Form->QRCode1.Charset(), qr::chsUTF8);
    const qrtest::TDecoded read = DecodeSymbol(*Form);
    QVERIFY(read.HasEci);
    QCOMPARE(QString::fromStdString(read.Text), text);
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
    // The symbol's context menu holds the same command, then the logo's.
    const QList<QAction*> actions = Form->QRCode1View->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), QStringLiteral("コピー"));
    QCOMPARE(actions[1]->text(), QStringLiteral("ロゴを設定…"));
    QCOMPARE(actions[2]->text(), QStringLiteral("ロゴを外す"));
    QGuiApplication::clipboard()->clear();
    actions[0]->trigger();
    QCOMPARE(DecodeImage(QGuiApplication::clipboard()->image()).Bytes, std::string("COPY ME"));
  }

  void noCopyWhileTheSymbolIsNotShown() {
    Make(QString(21, 'Q'));
    Type(QString(35, QLatin1Char('q'))); // version 4 cannot hold it: no symbol on show
    QTest::mouseClick(Form->RadioButton1, Qt::LeftButton);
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
