// 「定型入力」 in the assembled window: the forms open from the memo's menu
// and from the window's own button; a form's text replaces the memo's (one
// undo step) and is made at once. A payload that level H does not hold is
// offered a lower level, or the form says which field to shorten, and by
// how much.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "main_window.h"
#include "payload_forms.h"
#include "window_fixture.h"

using qrapp::TForm1;
using qrtest::DecodeSymbol;
using qrtest::ShiftJis;
using qrtest::Shown;
using qrtest::TFakeDesktop;

namespace {

QStringList Titles(const QMenu& menu) {
  QStringList titles;
  for (const QAction* action : menu.actions())
    titles << action->text();
  return titles;
}

void ClickOk(qrapp::TPayloadForm& form) {
  QTest::mouseClick(form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
}

void SetField(qrapp::TPayloadForm& form, const char* name, const QString& value) {
  if (auto* line = form.findChild<QLineEdit*>(name))
    line->setText(value);
  else if (auto* lines = form.findChild<QPlainTextEdit*>(name))
    lines->setPlainText(value);
  else
    qFatal("no field %s", name);
}

} // namespace

class TPayloadFormsTest : public QObject {
  Q_OBJECT

  TFakeDesktop Desktop;
  std::unique_ptr<TForm1> Form;

  // Opens a form from the window's 「定型入力」 button.
  qrapp::TPayloadForm* Open(const QString& title) {
    QMenu* forms = Form->BtnPayload->menu();
    if (forms == nullptr)
      return nullptr;
    for (QAction* action : forms->actions()) {
      if (action->text() == title)
        action->trigger();
    }
    auto* form = Form->findChild<qrapp::TPayloadForm*>();
    if (form != nullptr)
      form->setObjectName("open form");
    return form;
  }
  // A contact with a note. A whole Japanese card (name, reading, address,
  // company, mail) is more than level H holds up to version 14 on its own.
  qrapp::TPayloadForm* OpenContact(const QString& note, bool whole = false) {
    qrapp::TPayloadForm* form = Open(QStringLiteral("連絡先"));
    if (form == nullptr)
      return nullptr;
    SetField(*form, "name", QStringLiteral("山田,太郎"));
    SetField(*form, "tel", QStringLiteral("03-1234-5678"));
    SetField(*form, "note", note);
    if (whole) {
      SetField(*form, "reading", QStringLiteral("やまだ,たろう"));
      SetField(*form, "email", QStringLiteral("taro.yamada@example.co.jp"));
      SetField(*form, "address", QStringLiteral("東京都千代田区丸の内一丁目九番一号"));
      SetField(*form, "org", QStringLiteral("株式会社サンプル商事"));
    }
    return form;
  }
  // The memo holds line ends as LF: what the symbol of a form's text holds.
  static QString InMemo(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }

private slots:
  void init() { QVERIFY(qrtest::OpenWindow(Desktop, Form)); }
  void cleanup() { Form.reset(); }

  // The same forms in the memo's context menu and under the window's button.
  void formsAreInTheMemoMenuAndTheWindowsButton() {
    QVERIFY(Shown(Form->BtnPayload));
    QCOMPARE(Form->BtnPayload->text(), QStringLiteral("定型入力"));
    QVERIFY(Form->BtnPayload->menu() != nullptr);
    const QStringList titles = Titles(*Form->BtnPayload->menu());
    QCOMPARE(titles, (QStringList{"Wi-Fi", QStringLiteral("連絡先"), QStringLiteral("予定"),
                                  QStringLiteral("メール"), "SMS", QStringLiteral("電話"),
                                  QStringLiteral("地図"), QStringLiteral("Webページ")}));
    const std::unique_ptr<QMenu> menu = Form->MemoMenu();
    auto* submenu = menu->findChild<QMenu*>("payloadMenu");
    QVERIFY(submenu != nullptr);
    QCOMPARE(submenu->title(), QStringLiteral("定型入力"));
    QCOMPARE(Titles(*submenu), titles);
    // The memo's menu opens the form too.
    submenu->actions()[0]->trigger();
    auto* form = Form->findChild<qrapp::TPayloadForm*>();
    QVERIFY(form != nullptr);
    QCOMPARE(form->windowTitle(), QStringLiteral("定型入力: Wi-Fi"));
  }

  // The Wi-Fi form fills the memo and makes the symbol of the network's text.
  void wifiFormMakesTheSymbolOfTheNetwork() {
    Form->Memo1->setPlainText("old text");
    QPointer<qrapp::TPayloadForm> form = Open("Wi-Fi");
    QVERIFY(form != nullptr);
    QTRY_VERIFY(form->isVisible());
    QTest::keyClicks(form->findChild<QLineEdit*>("ssid"), "Office 5G");
    QTest::keyClicks(form->findChild<QLineEdit*>("password"), "p;a:ss\"word");
    form->findChild<QCheckBox*>("hidden")->setChecked(true);
    ClickOk(*form);
    const QString wifi = QStringLiteral("WIFI:T:WPA;S:Office 5G;P:p\\;a\\:ss\\\"word;H:true;;");
    QCOMPARE(Form->Memo1->toPlainText(), wifi);
    QVERIFY(Form->QRCode1.Visible() && Form->BtnSave->isEnabled());
    const qrtest::TDecoded read = DecodeSymbol(*Form);
    QCOMPARE(QString::fromStdString(read.Bytes), wifi);
    QCOMPARE(read.EcLevel, std::string("H"));
    QTRY_VERIFY(form == nullptr || !form->isVisible());
    // The whole text was replaced in one step.
    Form->Memo1->undo();
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("old text"));
    QVERIFY(!Form->QRCode1.Visible());
  }

  void formWithAMissingFieldStaysOpenNamingIt() {
    Form->Memo1->setPlainText("kept");
    qrapp::TPayloadForm* form = Open("Wi-Fi");
    QVERIFY(form != nullptr);
    QTest::keyClicks(form->findChild<QLineEdit*>("password"), "secret12");
    ClickOk(*form);
    QVERIFY(form->isVisible());
    QVERIFY(form->findChild<QLabel*>("error")->text().startsWith(
        QStringLiteral("「ネットワーク名 (SSID)」")));
    QCOMPARE(Form->Memo1->toPlainText(), QString("kept"));
  }

  // A network name with a character Shift_JIS lacks is offered UTF-8 as any
  // text is: no keeps the form open saying so, yes makes it.
  void aPayloadWithoutShiftJisFormIsOfferedUtf8() {
    Form->Memo1->setPlainText("kept");
    QPointer<qrapp::TPayloadForm> form = Open("Wi-Fi");
    QVERIFY(form != nullptr);
    const QString ssid = QStringLiteral("Café 🍣");
    form->findChild<QLineEdit*>("ssid")->setText(ssid);
    form->findChild<QLineEdit*>("password")->setText("pass1234");
    ClickOk(*form);
    QCOMPARE(Desktop.Questions.size(), 1);
    QVERIFY(form->isVisible());
    QVERIFY2(form->findChild<QLabel*>("error")->text().contains("UTF-8"),
             qPrintable(form->findChild<QLabel*>("error")->text()));
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("kept"));
    Desktop.Answer = true;
    ClickOk(*form);
    QCOMPARE(Desktop.Questions.size(), 2);
    const qrtest::TDecoded read = DecodeSymbol(*Form);
    QVERIFY(read.HasEci);
    QCOMPARE(QString::fromStdString(read.Text),
             QStringLiteral("WIFI:T:WPA;S:") + ssid + ";P:pass1234;;");
    QCOMPARE(Form->Memo1->toPlainText(), QString::fromStdString(read.Text));
  }

  // A contact card that level H does not hold up to version 14 is offered
  // the highest level that does; yes makes it there.
  void aLongPayloadIsOfferedALowerLevel() {
    qrapp::TPayloadForm* form = OpenContact(QStringLiteral("いつもお世話になっております。"), true);
    QVERIFY(form != nullptr);
    const std::string text = form->PayloadText();
    QVERIFY(!Form->PayloadFits(text));
    Desktop.Answer = true;
    ClickOk(*form);
    QCOMPARE(Desktop.Questions.size(), 1);
    const QString offer = Desktop.Questions[0].Text;
    const QRegularExpressionMatch level =
        QRegularExpression(QStringLiteral("レベル([LMQ]) \\(バージョン(\\d+)\\)")).match(offer);
    QVERIFY2(level.hasMatch(), qPrintable(offer));
    QCOMPARE(Form->Memo1->toPlainText(), InMemo(text));
    QVERIFY(Form->QRCode1.Visible());
    const qrtest::TDecoded read = DecodeSymbol(*Form);
    QCOMPARE(QByteArray::fromStdString(read.Bytes), ShiftJis(InMemo(text)));
    QCOMPARE(QString::fromStdString(read.EcLevel), level.captured(1));
    QCOMPARE(Form->QRCode1.Version(), level.captured(2).toInt());
    QVERIFY2(
        Form->LabelSizeMm->text().contains(QStringLiteral("誤り訂正レベル") + level.captured(1)),
        qPrintable(Form->LabelSizeMm->text()));
    const int taken = static_cast<int>(QStringLiteral("LMQH").indexOf(level.captured(1)));
    QVERIFY(taken < 3);
    // The arrows keep the level; a new make is level H again.
    QTest::mouseClick(Form->BtnUpDn1, Qt::LeftButton);
    QCOMPARE(Form->QRCode1.Eclevel(), taken);
    QVERIFY(Form->QRCode1.Visible());
    Form->Memo1->setPlainText("ABC");
    QTest::mouseClick(Form->BtnQR, Qt::LeftButton);
    QCOMPARE(DecodeSymbol(*Form).EcLevel, std::string("H"));
  }

  // No to the offer, or a payload no level holds up to version 14: the form
  // stays open and says which field to shorten and by how much, and that
  // count is exact.
  void theFormSaysWhichFieldToShorten_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("offered");
    QTest::newRow("no to the offer")
        << QStringLiteral("いつもお世話になっております。").repeated(5) << true;
    QTest::newRow("no level holds it") << QString(300, QChar(0x3042)) << false;
  }
  void theFormSaysWhichFieldToShorten() {
    QFETCH(QString, note);
    QFETCH(bool, offered);
    Form->Memo1->setPlainText("kept");
    qrapp::TPayloadForm* form = OpenContact(note);
    QVERIFY(form != nullptr);
    ClickOk(*form);
    QCOMPARE(Desktop.Questions.size(), offered ? 1 : 0);
    QVERIFY(form->isVisible());
    QCOMPARE(Form->Memo1->toPlainText(), QStringLiteral("kept"));
    const QString error = form->findChild<QLabel*>("error")->text();
    const QRegularExpressionMatch advice =
        QRegularExpression(QStringLiteral("「(.+)」をあと(\\d+)文字短くしてください")).match(error);
    QVERIFY2(advice.hasMatch(), qPrintable(error));
    QCOMPARE(advice.captured(1), QStringLiteral("メモ")); // the longest field
    const int remove = advice.captured(2).toInt();
    QVERIFY(remove > 0 && remove <= note.size());
    SetField(*form, "note", note.left(note.size() - remove + 1));
    QVERIFY(!Form->PayloadFits(form->PayloadText()));
    SetField(*form, "note", note.left(note.size() - remove));
    const std::string shortened = form->PayloadText();
    QVERIFY(Form->PayloadFits(shortened));
    ClickOk(*form);
    QCOMPARE(Desktop.Questions.size(), offered ? 1 : 0); // level H holds it: no question
    QCOMPARE(DecodeSymbol(*Form).EcLevel, std::string("H"));
    QCOMPARE(Form->Memo1->toPlainText(), InMemo(shortened));
  }
};

QTEST_MAIN(TPayloadFormsTest)
#include "payload_forms_test.moc"
