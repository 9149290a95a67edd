// The maker window's everyday habits, driven like a user on Qt's offscreen
// platform: the version that holds the text, clicks and drags, the keyboard,
// what it remembers between runs, the symbol made while typing, the print
// dialog and the message boxes.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "form_layout.h"
#include "main_window.h"
#include "print_dialog.h"
#include "print_service.h"
#include "version_choice.h"
#include "window_fixture.h"
#include "window_memory.h"

using qrapp::TForm1;
using qrtest::DecodeImage;
using qrtest::DecodeSymbol;
using qrtest::ShiftJis;
using qrtest::Shown;
using qrtest::TFakeDesktop;

class TWindowHabitsTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;

  std::unique_ptr<TForm1> NewForm() {
    auto form = std::make_unique<TForm1>(Desktop.Services());
    form->show();
    return form;
  }
  void Make(const QString& text) {
    Form->Memo1->setPlainText(text);
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
  }
  void Activate() {
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }
  // The width of the widest line of a label's text.
  static int WidestLine(const QLabel& label) {
    int widest = 0;
    for (const QString& line : label.text().split('\n'))
      widest = std::max(widest, label.fontMetrics().horizontalAdvance(line));
    return widest;
  }

private slots:
  void init() {
    Desktop = TFakeDesktop();
    Form = NewForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }
  void cleanup() { Form.reset(); }

  void titleIsTheProgramsName() {
    QCOMPARE(Form->windowTitle(), QStringLiteral("QRコード作成"));
    QCOMPARE(qrapp::ProgramTitle(), QStringLiteral("QRコード作成"));
  }

  // The version from the text's kind and length, raised to the smallest
  // version that holds the text at level H when it cannot. The version below
  // the one made does not hold the text, unless the length chose it.
  void versionHoldsTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");
    QTest::newRow("47-character URL")
        << QStringLiteral("https://www.example.co.jp/contact/form?id=12345") << 6;
    QTest::newRow("24 lowercase: the length's choice holds them") << QString(24, 'q') << 4;
    QTest::newRow("35 lowercase") << QString(35, 'q') << 5;
    QTest::newRow("45 lowercase") << QString(45, 'q') << 6;
    QTest::newRow("60 lowercase") << QString(60, 'q') << 7;
    QTest::newRow("194 lowercase, the most version 14 holds") << QString(194, 'q') << 14;
    QTest::newRow("capitals") << QStringLiteral("ABCDE") << 1;
    QTest::newRow("Japanese") << QStringLiteral("日本語のQRコード") << 3;
    QTest::newRow("120 kanji") << QString(120, QChar(0x6F22)) << 14;
    QTest::newRow("one kanji among 119 lowercase") << QString(119, 'q') + QChar(0x3042) << 14;
    QTest::newRow("18 digits") << QString(18, '7') << 2;
    QTest::newRow("468 digits") << QString(468, '7') << 14;
  }
  void versionHoldsTheText() {
    QFETCH(QString, text);
    QFETCH(int, version);
    Make(text);
    QVERIFY(Desktop.Messages.isEmpty());
    QCOMPARE(Form->ShownVersion(), version);
    QCOMPARE(int(Form->LengthVersion()), version);
    QVERIFY(Form->QRCode1.SymbolDisped() && Form->QRCode1.Visible());
    QVERIFY(Form->BtnSave->isEnabled() && Form->BtnPRT->isEnabled());
    const qrtest::TDecoded read = DecodeSymbol(*Form);
    QCOMPARE(QByteArray::fromStdString(read.Bytes), ShiftJis(text));
    QCOMPARE(read.EcLevel, std::string("H"));
    // ↓ stays at the version made.
    QTest::mouseClick(Form->BtnUpDn0, Qt::LeftButton);
    QCOMPARE(Form->ShownVersion(), version);
    const int byLength = qrapp::VersionForText(ShiftJis(text).toStdString());
    if (version > byLength) {
      QVERIFY(Form->ApplySettings(static_cast<std::uint8_t>(version - 1)));
      QVERIFY2(!Form->QRCode1.SymbolDisped(), "the version below holds the text too");
    } else {
      QCOMPARE(version, byLength);
    }
  }

  // The caption names both single-byte limits, and they are the real ones:
  // 194 lowercase letters make a symbol, 195 are one too many.
  void captionNamesBothSingleByteLimits() {
    const QString caption = Form->LabelQRSZ->text();
    QVERIFY2(caption.contains("259") && caption.contains("194") && caption.contains("468") &&
                 caption.contains("120"),
             qPrintable(caption));
    QCOMPARE(qrapp::ByteTextLimit(), 194);
    QVERIFY2(Form->LabelQRSZ->geometry().right() < Form->width(), qPrintable(caption));
    QVERIFY(WidestLine(*Form->LabelQRSZ) <= Form->LabelQRSZ->width());
    Make(QString(195, 'q'));
    QVERIFY(!Form->QRCode1.SymbolDisped());
    QVERIFY2(Form->LabelNoSymbol->text().contains(QStringLiteral("あと1文字")),
             qPrintable(Form->LabelNoSymbol->text()));
  }

  // Each sentence of the line in the symbol's place fits the label whole, so
  // no word is broken ("ません" stays together).
  void noSymbolLinesBreakBetweenSentences() {
    Make(QString(200, 'q'));
    QVERIFY(Shown(Form->LabelNoSymbol));
    QVERIFY(Form->LabelNoSymbol->text().contains('\n'));
    QVERIFY2(WidestLine(*Form->LabelNoSymbol) <= Form->LabelNoSymbol->width(),
             qPrintable(Form->LabelNoSymbol->text()));
    Make("ABCDE");
    Form->Memo1->setPlainText(QString(35, 'q')); // edited after the make: version 1 is shown
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QVERIFY(Shown(Form->LabelNoSymbol));
    QVERIFY(Form->LabelNoSymbol->text().contains(QStringLiteral("↑")));
    QVERIFY2(WidestLine(*Form->LabelNoSymbol) <= Form->LabelNoSymbol->width(),
             qPrintable(Form->LabelNoSymbol->text()));
  }

  // A press and release on the background, or a press with a twitch smaller
  // than a drag, leaves the window where it was; a move after the release too.
  void aClickDoesNotMoveTheWindow() {
    const QPoint start = Form->pos();
    const QPoint grip(300, 450); // white background
    for (int i = 0; i < 15; ++i)
      QTest::mouseClick(Form.get(), Qt::LeftButton, {}, grip);
    QCOMPARE(Form->pos(), start);
    QTest::mousePress(Form.get(), Qt::LeftButton, {}, grip);
    QMouseEvent twitch(QEvent::MouseMove, QPointF(grip + QPoint(2, 1)),
                       QPointF(Form->mapToGlobal(grip) + QPoint(2, 1)), Qt::NoButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(Form.get(), &twitch);
    QCOMPARE(Form->pos(), start);
    QTest::mouseRelease(Form.get(), Qt::LeftButton, {}, grip + QPoint(2, 1));
    QMouseEvent after(QEvent::MouseMove, QPointF(grip + QPoint(60, 60)),
                      QPointF(Form->mapToGlobal(grip) + QPoint(60, 60)), Qt::NoButton, Qt::NoButton,
                      {});
    QApplication::sendEvent(Form.get(), &after);
    QCOMPARE(Form->pos(), start);
  }

  void keyboardShortcuts() {
    Activate();
    Form->Memo1->setFocus();
    QTest::keyClicks(Form->Memo1, "KEYS");
    // Tab goes from the memo to the make button first.
    QTest::keyClick(Form->Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form->BtnQR);
    QTest::keyClick(Form->BtnQR, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Form->Memo1);
    // Before a make, save and print have nothing to act on.
    QTest::keyClick(Form->Memo1, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(Form->Memo1, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(Desktop.Proposed.isEmpty());
    QCOMPARE(Desktop.PrintDialogs, 0);
    QTest::keyClick(Form->Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("KEYS")); // no new line typed
    QVERIFY(Form->QRCode1.Visible());
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("KEYS"));
    QTest::keyClick(Form->Memo1, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Desktop.Proposed.size(), 1);
    QTest::keyClick(Form->Memo1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(Desktop.PrintDialogs, 1);
    // Ctrl+C copies the symbol wherever the focus is.
    QGuiApplication::clipboard()->clear();
    Form->RadioButton1->setFocus();
    QTest::keyClick(Form->RadioButton1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(DecodeImage(QGuiApplication::clipboard()->image()).Bytes, std::string("KEYS"));
    // Enter on a focused button clicks it: ↑ raises the version.
    Form->BtnUpDn1->setFocus();
    QTest::keyClick(Form->BtnUpDn1, Qt::Key_Return);
    QCOMPARE(Form->ShownVersion(), 2);
    // Esc clears a window with a text; undo brings the text back.
    QTest::keyClick(Form->BtnUpDn1, Qt::Key_Escape);
    QVERIFY(Form->Memo1->toPlainText().isEmpty());
    QVERIFY(!Form->QRCode1.Visible() && !Shown(Form->BtnSave));
    QTest::keyClick(Form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("KEYS"));
    QTest::keyClick(Form->Memo1, Qt::Key_Escape);
    QVERIFY(Form->isVisible());
    // Esc on an empty window closes it.
    QTest::keyClick(Form->Memo1, Qt::Key_Escape);
    QVERIFY(!Form->isVisible());
  }

  // Save folder, module size, place and history come back in the next
  // window; a window opened while another is open at that place is offset.
  void settingsAreRememberedAcrossWindows() {
    QTemporaryDir dir;
    Desktop.SaveAs = dir.filePath("kept.png");
    Make("REMEMBER ME");
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(Desktop.SaveAs));
    Make("SECOND TEXT");
    Form->move(300, 140);
    Form->close();

    Form = NewForm();
    QCOMPARE(Form->pos(), QPoint(300, 140));
    QVERIFY(Form->RadioButton3->isChecked());
    Make("THIRD");
    QCOMPARE(Form->QRCode1.Pxmag(), 3);
    Desktop.SaveAs.clear(); // the dialog is cancelled: only its proposal counts here
    QTest::mouseClick(Form->BtnSave, Qt::LeftButton);
    QCOMPARE(Desktop.Proposed.size(), 2);
    QVERIFY2(
        Desktop.Proposed[1].startsWith(QDir::toNativeSeparators(dir.path()) + QDir::separator()),
        qPrintable(Desktop.Proposed[1]));
    // The history, newest first, in the memo's context menu.
    const std::unique_ptr<QMenu> menu = Form->MemoMenu();
    const auto* history = menu->findChild<QMenu*>("HistoryMenu");
    QVERIFY(history != nullptr);
    QStringList entries;
    for (const QAction* a : history->actions())
      entries << a->text();
    QCOMPARE(entries, (QStringList{"THIRD", "SECOND TEXT", "REMEMBER ME"}));
    // Only its owner may read the file of remembered texts.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(Desktop.SettingsFile()) & others, QFile::Permissions());
    Form->Memo1->setPlainText("typed");
    history->actions()[2]->trigger();
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("REMEMBER ME"));
    Form->Memo1->undo();
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("typed"));

    // A second window while this one is open at the remembered place.
    const std::unique_ptr<TForm1> second = NewForm();
    QCOMPARE(second->pos(), Form->pos() + qrapp::TWindowMemory::OpenOffset);
    // A remembered place no screen shows any more (a screen taken away) is not used.
    QSettings(Desktop.SettingsFile(), QSettings::IniFormat)
        .setValue("Position", QPoint(40000, 40000));
    QCOMPARE(NewForm()->pos(), QPoint(212, 102));
  }

  // What the settings file says of places and other windows is checked: a
  // place near the ends of int does not wrap onto a screen; the list of open
  // windows is read once, each window once, the newest few, however long a
  // file made it; a settings file that is a FIFO is not waited on.
  void rememberedPlacesAreChecked() {
    Form.reset();
    const QPoint fallback(212, 102);
    {
      QSettings stored(Desktop.SettingsFile(), QSettings::IniFormat);
      stored.setValue("Position", QPoint(2147483647, 2147483647));
      // Windows of this live process in a chain from the fallback place, as
      // a crashed run could leave them, then one window written many times.
      QStringList open;
      for (int i = 0; i < 5000; ++i)
        open << QStringLiteral("%1.%2@%3,%4")
                    .arg(getpid())
                    .arg(100000 + i)
                    .arg(fallback.x() + 32 * i)
                    .arg(fallback.y() + 32 * i);
      for (int i = 0; i < 200; ++i)
        open << QStringLiteral("%1.99999@%2,%3").arg(getpid()).arg(5000 + i).arg(5000 + i);
      stored.setValue("OpenWindows", open);
    }
    Form = NewForm();
    // The chain's start is among the old entries, which are not read.
    QCOMPARE(Form->pos(), fallback);
    const QStringList kept =
        QSettings(Desktop.SettingsFile(), QSettings::IniFormat).value("OpenWindows").toStringList();
    QVERIFY2(kept.size() <= qrapp::TWindowMemory::MaxOpenWindows, qPrintable(kept.join(' ')));
    QCOMPARE(kept.filter(QStringLiteral(".99999@")).size(), 1);
    QCOMPARE(kept.filter(QStringLiteral("@212,102")).size(), 1); // this window's
    Form.reset();

    QVERIFY(QFile::remove(Desktop.SettingsFile()));
    QVERIFY(mkfifo(QFile::encodeName(Desktop.SettingsFile()).constData(), 0600) == 0);
    Form = NewForm();
    QCOMPARE(Form->pos(), fallback);
    Make("NOT KEPT");
    QVERIFY(QFileInfo(Desktop.SettingsFile()).isFile() == false);
  }

  // The on-screen check, counted so that no place wraps round.
  void placesAreOnScreenOnlyWhenShown_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("shown");
    QTest::newRow("top left") << QPoint(0, 0) << true;
    QTest::newRow("centre on the second screen") << QPoint(1800, 100) << true;
    QTest::newRow("centre off both") << QPoint(-300, -200) << false;
    QTest::newRow("below both") << QPoint(100, 1100) << false;
    QTest::newRow("largest int") << QPoint(2147483647, 2147483647) << false;
    QTest::newRow("near the largest int") << QPoint(2147483647 - 100, 0) << false;
    QTest::newRow("smallest int") << QPoint(-2147483647 - 1, -2147483647 - 1) << false;
  }
  void placesAreOnScreenOnlyWhenShown() {
    QFETCH(QPoint, at);
    QFETCH(bool, shown);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    QCOMPARE(qrapp::TWindowMemory::Shown(at, QSize(400, 300), screens), shown);
  }

  // A Wi-Fi network's text carries its password: made, but never kept.
  void secretsAreNotKeptInTheHistory() {
    Make("WIFI:T:WPA;S:Office;P:secret;;");
    Make("KEPT");
    const std::unique_ptr<QMenu> menu = Form->MemoMenu();
    const auto* history = menu->findChild<QMenu*>("HistoryMenu");
    QVERIFY(history != nullptr);
    for (const QAction* a : history->actions())
      QVERIFY2(!a->text().contains("secret"), qPrintable(a->text()));
    QSettings stored(Desktop.SettingsFile(), QSettings::IniFormat);
    QVERIFY(!stored.value("History").toStringList().join('\n').contains("secret"));
  }

  // After a pause in typing, a text that fits becomes the symbol, with its
  // size on paper; a text that does not fit, or has no Shift_JIS form, waits
  // for the make button, which alone asks and warns: meanwhile no symbol is
  // on show and the line in its place says why.
  void symbolIsMadeWhileTyping() {
    Form->Memo1->setPlainText("LIVE 123");
    QTRY_VERIFY_WITH_TIMEOUT(Form->QRCode1.Visible(), 5000);
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("LIVE 123"));
    QVERIFY(Shown(Form->LabelSizeMm));
    QVERIFY2(Form->LabelSizeMm->text().contains("17.5 mm"), qPrintable(Form->LabelSizeMm->text()));
    // Version 2 with its quiet zone, 33 modules: 66 px at 2x, 99 px (26.2 mm) at 3x.
    QTest::mouseClick(Form->RadioButton3, Qt::LeftButton);
    QVERIFY2(Form->LabelSizeMm->text().contains("26.2 mm"), qPrintable(Form->LabelSizeMm->text()));
    Form->Memo1->setPlainText(QString(300, 'q'));
    QTest::qWait(TForm1::LivePauseMs * 3);
    QVERIFY(!Form->QRCode1.Visible() && !Form->BtnSave->isEnabled());
    QVERIFY2(Form->LabelNoSymbol->text().contains(QStringLiteral("あと106文字")),
             qPrintable(Form->LabelNoSymbol->text()));
    Form->Memo1->setPlainText(QStringLiteral("café"));
    QTest::qWait(TForm1::LivePauseMs * 3);
    QVERIFY(Desktop.Messages.isEmpty() && Desktop.Questions.isEmpty());
    QVERIFY(!Form->QRCode1.Visible() && !Form->BtnSave->isEnabled());
    QVERIFY2(Form->LabelNoSymbol->text().contains(QStringLiteral("「é」(4文字目)")) &&
                 Form->LabelNoSymbol->text().contains(QStringLiteral("UTF-8")),
             qPrintable(Form->LabelNoSymbol->text()));
    // A text the user had made in UTF-8 stays so while typing: only the button
    // changes the character set, asking again.
    Desktop.Answer = true;
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(DecodeSymbol(*Form).Text), QStringLiteral("café"));
    Form->Memo1->setPlainText(QString(200, 'q')); // fits no version in Shift_JIS either
    QTest::qWait(TForm1::LivePauseMs * 3);
    QVERIFY(!Form->QRCode1.Visible());
    Form->Memo1->setPlainText("PLAIN");
    QTRY_VERIFY_WITH_TIMEOUT(Form->QRCode1.Visible(), 5000);
    QCOMPARE(QString::fromStdString(DecodeSymbol(*Form).Text), QStringLiteral("PLAIN"));
    QCOMPARE(Form->QRCode1.Charset(), qr::chsUTF8);
    QCOMPARE(Desktop.Questions.size(), 1);
    Form->Memo1->setPlainText("LIVE 123");
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
    // Turned off in the memo's menu, it waits for the button.
    const std::unique_ptr<QMenu> menu = Form->MemoMenu();
    auto* live = menu->findChild<QAction*>("LiveMakeEntry");
    QVERIFY(live != nullptr && live->isChecked());
    live->setChecked(false);
    Form->Memo1->setPlainText("NOT LIVE");
    QTest::qWait(TForm1::LivePauseMs * 3);
    QCOMPARE(DecodeSymbol(*Form).Bytes, std::string("LIVE 123"));
    QVERIFY(!Form->QRCode1.Visible() && !Form->BtnSave->isEnabled());
  }

  // Print asks for printer and copies; the window says that the page was
  // sent, or that the print service does not answer.
  void printTellsWhatBecameOfThePage() {
    Make("PRINT ME");
    Desktop.PrintState = qrapp::TPrintState::ServiceDown;
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QCOMPARE(Desktop.Messages.size(), 1);
    QVERIFY2(Desktop.Messages[0].Text.contains(QStringLiteral("印刷サービス")),
             qPrintable(Desktop.Messages[0].Text));
    QCOMPARE(Desktop.PrintDialogs, 0);
    Desktop.PrintState = qrapp::TPrintState::NoPrinter;
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QVERIFY(Desktop.Messages[1].Text.contains(QStringLiteral("インストールされていません")));
    Desktop.PrintState = qrapp::TPrintState::Ready;
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton); // cancelled in the dialog
    QCOMPARE(Desktop.PrintDialogs, 1);
    QVERIFY(!Shown(Form->LabelStatus));
    QTemporaryDir dir;
    Desktop.PdfFile = dir.filePath("page.pdf");
    QTest::mouseClick(Form->BtnPRT, Qt::LeftButton);
    QVERIFY(QFileInfo(Desktop.PdfFile).size() > 0);
    QVERIFY(Shown(Form->LabelStatus));
    QVERIFY2(Form->LabelStatus->text().contains(QStringLiteral("送りました")),
             qPrintable(Form->LabelStatus->text()));
    QCOMPARE(Desktop.Messages.size(), 2);
  }

  // The dialog lists the printer, previews the page through the window's
  // drawing, and writes printer and copies into the printer on Print, which
  // Enter presses.
  void printDialogSetsCopiesAndPreviews() {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("preview.pdf"));
    int drawn = 0;
    qrapp::TPrintDialog dialog(printer, [&drawn](QPrinter&) { ++drawn; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Preview->updatePreview();
    QTRY_VERIFY(drawn > 0);
    QVERIFY(dialog.PrintButton->isDefault());
    dialog.Copies->setValue(3);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(printer.copyCount(), 3);
  }

  void printServiceIsAskedWhereItListens() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("cups.sock").toStdString();
    QVERIFY(!qrapp::PrintServiceAnswers(path));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    QVERIFY(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    QVERIFY(listen(fd, 1) == 0);
    QVERIFY(qrapp::PrintServiceAnswers(path));
    close(fd);
  }

  // A failure is a warning titled with the program's name, not "NG".
  void messageBoxesAreWarningsTitledWithTheProgramsName() {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr)
        return;
      title = box->windowTitle();
      icon = box->icon();
      box->accept();
    });
    qrapp::DesktopServices().MessageBox(Form.get(), QStringLiteral("文字多すぎ"));
    QCOMPARE(title, QStringLiteral("QRコード作成"));
    QCOMPARE(icon, QMessageBox::Warning);
  }
};

QTEST_MAIN(TWindowHabitsTest)
#include "window_habits_test.moc"
