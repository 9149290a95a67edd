// The symbol on show, saved, printed or copied is always the symbol of the
// memo's text: every way of changing the text after a make hides it at once,
// with Save, Print and Copy disabled, until it is made again; where it
// cannot be made while typing, the line in its place says why.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "main_window.h"
#include "memory_graphics_factory.h"
#include "qt_bitmap_image.h"
#include "window_fixture.h"

using qrapp::TForm1;
using qrtest::DecodeSymbol;
using qrtest::Shown;
using qrtest::TFakeDesktop;

namespace {

// How the text is changed after the make.
enum TEdit {
  edTyped,    // keys typed at the end
  edPasted,   // text pasted at the end (Ctrl+V)
  edReplaced, // the whole text set, as a program or the history does
  edHistory,  // an entry of the memo menu's history
  edUndo,     // Ctrl+Z after typing
  edDropped,  // a picture of a symbol pasted: its text goes in at the cursor
};

QImage SymbolPicture(const std::string& text) {
  qr::TMemoryGraphicsFactory graphics;
  auto code = std::make_unique<qr::TQRCode>(graphics);
  code->SetMatch(true);
  code->SetPxmag(4);
  code->SetVersion(5);
  code->SetCode(text);
  return qr::ToQImage(*code->Picture().AsBitmap()).copy();
}

} // namespace

class TSymbolTextTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;

  void Make(const QString& text) {
    Form->Memo1->setPlainText(text);
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
  }
  void TypeAtEnd(const QString& keys) {
    Form->Memo1->setFocus();
    Form->Memo1->moveCursor(QTextCursor::End);
    // Key by key, each carrying its character (any character, as an input
    // method gives them).
    for (const QChar c : keys) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(Form->Memo1, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(Form->Memo1, &release);
    }
  }
  QString Memo() const { return Form->Memo1->toPlainText(); }

  // Nothing of another text can be seen, saved, printed or copied: no
  // symbol on show, Save and Print disabled, their keys and Ctrl+C idle.
  void ExpectNoSymbol() {
    QVERIFY(!Form->QRCode1.Visible());
    QVERIFY(!Form->BtnSave->isEnabled());
    QVERIFY(!Form->BtnPRT->isEnabled());
    QVERIFY(!Form->SymbolMatchesMemo());
    const qsizetype proposed = Desktop.Proposed.size();
    const int printed = Desktop.PrintDialogs;
    QGuiApplication::clipboard()->setText(QStringLiteral("clipboard before"));
    Form->Memo1->setFocus();
    QTest::keyClick(Form->Memo1, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(Form->Memo1, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(Form->Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Desktop.Proposed.size(), proposed);
    QCOMPARE(Desktop.PrintDialogs, printed);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard before"));
    QVERIFY(Shown(Form->LabelNoSymbol));
  }
  // The symbol on show is the memo's text, and can be saved.
  void ExpectSymbolOfMemo() {
    QVERIFY(Form->QRCode1.Visible());
    QVERIFY(Form->BtnSave->isEnabled() && Form->BtnPRT->isEnabled());
    QVERIFY(!Shown(Form->LabelNoSymbol));
    QCOMPARE(QString::fromStdString(DecodeSymbol(*Form).Text), Memo());
  }

private slots:
  void init() {
    QVERIFY(qrtest::OpenWindow(Desktop, Form));
    // The window's shortcuts act only in the active window.
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }
  void cleanup() { Form.reset(); }

  // Each edit hides the symbol at once. After the pause the new text is
  // made, or (line not empty) the line says why it is not.
  void everyEditHidesTheSymbolOfTheOldText_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("utf8"); // the answer to the UTF-8 offer of the make
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("given"); // what the edit puts in
    QTest::addColumn<QString>("after"); // the memo's text then
    QTest::addColumn<QString>("line");  // a part of the line when no symbol is made
    QTest::newRow("typed, made again") << "Price list" << false << int(edTyped) << " 500"
                                       << "Price list 500" << QString();
    QTest::newRow("typed, no Shift_JIS form: the UTF-8 offer")
        << "Price list" << false << int(edTyped) << QStringLiteral(" ¥500")
        << QStringLiteral("Price list ¥500") << QStringLiteral("「¥」(12文字目)");
    QTest::newRow("pasted") << "ABC" << false << int(edPasted) << "DEF"
                            << "ABCDEF" << QString();
    QTest::newRow("history") << "FIRST" << false << int(edHistory) << "OTHER"
                             << "OTHER" << QString();
    QTest::newRow("undo") << "ONE" << false << int(edUndo) << "X"
                          << "ONE" << QString();
    QTest::newRow("picture pasted") << "ABC" << false << int(edDropped) << "XYZ"
                                    << "ABCXYZ" << QString();
    QTest::newRow("made in UTF-8, typed: UTF-8 again")
        << QStringLiteral("café") << true << int(edTyped) << QStringLiteral(" crème")
        << QStringLiteral("café crème") << QString();
    QTest::newRow("too long digits") << "123" << false << int(edReplaced) << QString(469, '9')
                                     << QString(469, '9') << QStringLiteral("あと1文字");
    QTest::newRow("too long Japanese")
        << QStringLiteral("漢字") << false << int(edReplaced) << QString(122, QChar(0x6F22))
        << QString(122, QChar(0x6F22)) << QStringLiteral("あと2文字");
    QTest::newRow("too long lowercase") << "abc" << false << int(edReplaced) << QString(200, 'q')
                                        << QString(200, 'q') << QStringLiteral("あと6文字");
    QTest::newRow("made in UTF-8, too long")
        << QStringLiteral("é") << true << int(edReplaced) << QString(200, QChar(0xE9))
        << QString(200, QChar(0xE9)) << QStringLiteral("あと");
  }
  void everyEditHidesTheSymbolOfTheOldText() {
    QFETCH(QString, before);
    QFETCH(bool, utf8);
    QFETCH(int, edit);
    QFETCH(QString, given);
    QFETCH(QString, after);
    QFETCH(QString, line);
    Desktop.Answer = utf8;
    if (edit == edHistory)
      Make(given); // in the history, before the text made last
    Make(before);
    ExpectSymbolOfMemo();
    switch (edit) {
    case edTyped:
      TypeAtEnd(given);
      break;
    case edPasted:
      QGuiApplication::clipboard()->setText(given);
      Form->Memo1->setFocus();
      Form->Memo1->moveCursor(QTextCursor::End);
      QTest::keyClick(Form->Memo1, Qt::Key_V, Qt::ControlModifier);
      break;
    case edReplaced:
      Form->Memo1->setPlainText(given);
      break;
    case edHistory: {
      const std::unique_ptr<QMenu> menu = Form->MemoMenu();
      auto* history = menu->findChild<QMenu*>("HistoryMenu");
      QVERIFY(history != nullptr);
      QCOMPARE(history->actions().value(1)->text(), given);
      history->actions()[1]->trigger();
      break;
    }
    case edUndo:
      TypeAtEnd(given);
      QTest::qWait(TForm1::LivePauseMs * 3); // the typed text is made
      QCOMPARE(QString::fromStdString(DecodeSymbol(*Form).Text), before + given);
      QTest::keyClick(Form->Memo1, Qt::Key_Z, Qt::ControlModifier);
      break;
    case edDropped:
      Form->Memo1->moveCursor(QTextCursor::End);
      Form->TakePicture(SymbolPicture(given.toStdString()));
      break;
    }
    QCOMPARE(Memo(), after);
    ExpectNoSymbol(); // at once, before the pause
    if (line.isEmpty()) {
      QTRY_VERIFY_WITH_TIMEOUT(Form->QRCode1.Visible(), 5000);
      ExpectSymbolOfMemo();
    } else {
      QTest::qWait(TForm1::LivePauseMs * 3);
      ExpectNoSymbol();
      QVERIFY2(Form->LabelNoSymbol->text().contains(line), qPrintable(Form->LabelNoSymbol->text()));
    }
    QVERIFY(Desktop.Messages.isEmpty());
    QCOMPARE(Desktop.Questions.size(), utf8 ? 1 : 0); // only the make button asks
  }

  // With the symbol made while typing turned off, an edit hides the symbol
  // and the line asks for the make button; undoing the edit shows it again.
  void withoutLiveMakeTheLineAsksForTheButton() {
    Make("ABC");
    const std::unique_ptr<QMenu> menu = Form->MemoMenu();
    menu->findChild<QAction*>("LiveMakeEntry")->setChecked(false);
    TypeAtEnd("D");
    QTest::qWait(TForm1::LivePauseMs * 3);
    ExpectNoSymbol();
    QVERIFY2(Form->LabelNoSymbol->text().contains(QStringLiteral("作り直してください")),
             qPrintable(Form->LabelNoSymbol->text()));
    QTest::keyClick(Form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo(), QStringLiteral("ABC"));
    ExpectSymbolOfMemo();
    TypeAtEnd("D");
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
    ExpectSymbolOfMemo();
  }

  // A text made while typing is kept in the history once it has stood for a
  // while; one typed over before that is not.
  void aTextMadeWhileTypingEntersTheHistoryOnceItStands() {
    auto history = [this] {
      const std::unique_ptr<QMenu> menu = Form->MemoMenu();
      QStringList entries;
      for (const QAction* a : menu->findChild<QMenu*>("HistoryMenu")->actions())
        entries << a->text();
      return entries;
    };
    Form->Memo1->setPlainText("PASSING");
    QTRY_VERIFY_WITH_TIMEOUT(Form->QRCode1.Visible(), 5000);
    Form->Memo1->setPlainText("STANDING");
    QTRY_VERIFY_WITH_TIMEOUT(Form->QRCode1.Visible(), 5000);
    QVERIFY(history().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(history(), QStringList{"STANDING"}, TForm1::HistoryPauseMs * 3);
    // Copied at once, without waiting.
    Form->Memo1->setPlainText("COPIED");
    QTRY_VERIFY_WITH_TIMEOUT(Form->QRCode1.Visible(), 5000);
    Form->CopySymbol();
    QCOMPARE(history(), (QStringList{"COPIED", "STANDING"}));
  }

  // Stepping the version or the size makes the memo's text as it is now.
  void arrowsAndSizesMakeTheTextAsItIs() {
    Make("ABCDE");
    const std::unique_ptr<QMenu> menu = Form->MemoMenu();
    menu->findChild<QAction*>("LiveMakeEntry")->setChecked(false);
    TypeAtEnd("FG");
    ExpectNoSymbol();
    QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton);
    ExpectSymbolOfMemo();
    TypeAtEnd("H");
    ExpectNoSymbol();
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    ExpectSymbolOfMemo();
  }
};

QTEST_MAIN(TSymbolTextTest)
#include "symbol_text_test.moc"
