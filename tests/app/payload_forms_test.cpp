// 「定型入力」 in the memo's context menu: the Wi-Fi form fills the memo
// with the payload's text, and a form that cannot be written stays open
// naming its field.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "memo.h"
#include "payload_forms.h"

namespace {

QAction* FormAction(QMenu& menu, const QString& title) {
  for (QAction* action : menu.actions()) {
    if (action->menu() == nullptr || action->text() != QStringLiteral("定型入力"))
      continue;
    for (QAction* form : action->menu()->actions()) {
      if (form->text() == title)
        return form;
    }
  }
  return nullptr;
}

void ClickOk(qrapp::TPayloadForm& form) {
  QTest::mouseClick(form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
}

} // namespace

class TPayloadFormsTest : public QObject {
  Q_OBJECT
private slots:
  void WifiFormFillsTheMemo() {
    qrapp::TMemo memo;
    memo.setPlainText("old text");
    memo.show();
    QMenu menu;
    qrapp::AddPayloadMenu(menu, memo);
    QAction* wifi = FormAction(menu, "Wi-Fi");
    QVERIFY(wifi != nullptr);
    wifi->trigger();
    auto* form = memo.findChild<qrapp::TPayloadForm*>();
    QVERIFY(form != nullptr);
    QTRY_VERIFY(form->isVisible());
    QTest::keyClicks(form->findChild<QLineEdit*>("ssid"), "Office 5G");
    QTest::keyClicks(form->findChild<QLineEdit*>("password"), "p;a:ss\"word");
    form->findChild<QCheckBox*>("hidden")->setChecked(true);
    ClickOk(*form);
    QCOMPARE(memo.toPlainText(), QString("WIFI:T:WPA;S:Office 5G;P:p\\;a\\:ss\\\"word;H:true;;"));
    // The whole text was replaced in one step.
    memo.undo();
    QCOMPARE(memo.toPlainText(), QString("old text"));
  }

  void FormWithAMissingFieldStaysOpenNamingIt() {
    qrapp::TMemo memo;
    memo.setPlainText("kept");
    memo.show();
    QMenu menu;
    qrapp::AddPayloadMenu(menu, memo);
    FormAction(menu, "Wi-Fi")->trigger();
    auto* form = memo.findChild<qrapp::TPayloadForm*>();
    QVERIFY(form != nullptr);
    QTest::keyClicks(form->findChild<QLineEdit*>("password"), "secret12");
    ClickOk(*form);
    QVERIFY(form->isVisible());
    QVERIFY(form->findChild<QLabel*>("error")->text().startsWith(
        QStringLiteral("「ネットワーク名 (SSID)」")));
    QCOMPARE(memo.toPlainText(), QString("kept"));
  }
};

QTEST_MAIN(TPayloadFormsTest)
#include "payload_forms_test.moc"
