/*
 * Turns a table of form descriptions into menu entries and dialogs, and a filled dialog into a
 * payload's text. A menu entry opens a dialog whose editors are built from the table and found
 * again by their object names. On Ok the non-empty values go to qr::payload::PayloadText and the
 * resulting text to the target's Take, whose answer closes the form or leaves it open with a
 * message. When the text is too long, the target's Fits is tried on shortened copies to find a
 * field to cut.
 */
#include "payload_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "version_choice.h"

namespace qrapp {
namespace {

// Line and Lines hold free text, which ShorteningAdvice may propose to cut; Choice and Check do
// not. A new value needs a case in EditorOf, where the editor would otherwise stay null, and one
// in ValueOf if it uses another widget class.
enum class TEditor { Line, Lines, Choice, Check };

// One field of a form: its label, how it is edited, and for a choice the
// values written and the names shown (value|name pairs, '|' between).
struct TFormField {
  // Both the key given to qr::payload and the editor's object name, so it must be unique within
  // its form.
  const char* Name;
  const char* Label;
  TEditor Editor = TEditor::Line;
  std::vector<std::pair<const char*, const char*>> Choices = {};
  const char* Hint = "";
};

struct TForm {
  const char* Kind;
  const char* Title;
  std::vector<TFormField> Fields;
};

// The forms, in the menu's order.
const std::vector<TForm>& Forms() {
  // Built once, on the first call, so references into the table stay valid while dialogs use them.
  // The first choice listed is the one a new form starts with, as WPA is for Wi-Fi.
  static const std::vector<TForm> forms = {
      {"wifi",
       "Wi-Fi",
       {{"ssid", "ネットワーク名 (SSID)"},
        {"password", "パスワード"},
        {"type",
         "暗号化",
         TEditor::Choice,
         {{"WPA", "WPA/WPA2/WPA3"}, {"WEP", "WEP"}, {"nopass", "なし"}}},
        {"hidden", "ステルス (SSID 非公開)", TEditor::Check}}},
      {"contact",
       "連絡先",
       {{"name", "氏名", TEditor::Line, {}, "姓,名"},
        {"reading", "よみがな", TEditor::Line, {}, "せい,めい"},
        {"tel", "電話番号"},
        {"email", "メール"},
        {"address", "住所"},
        {"org", "会社・組織"},
        {"title", "役職"},
        {"url", "URL"},
        {"note", "メモ", TEditor::Lines},
        {"birthday", "誕生日", TEditor::Line, {}, "YYYY-MM-DD"},
        {"format",
         "形式",
         TEditor::Choice,
         {{"vcard3", "vCard 3.0"}, {"vcard4", "vCard 4.0"}, {"mecard", "MECARD"}}}}},
      {"event",
       "予定",
       {{"title", "件名"},
        {"start", "開始", TEditor::Line, {}, "YYYY-MM-DD または YYYY-MM-DDTHH:MM"},
        {"end", "終了", TEditor::Line, {}, "開始と同じ書き方 (終日は最終日)"},
        {"timezone", "タイムゾーン", TEditor::Line, {}, "Asia/Tokyo"},
        {"place", "場所"},
        {"description", "説明", TEditor::Lines}}},
      {"mail",
       "メール",
       {{"to", "宛先"},
        {"subject", "件名"},
        {"body", "本文", TEditor::Lines},
        {"format", "形式", TEditor::Choice, {{"mailto", "mailto:"}, {"matmsg", "MATMSG"}}}}},
      {"sms", "SMS", {{"number", "電話番号"}, {"message", "メッセージ", TEditor::Lines}}},
      {"tel", "電話", {{"number", "電話番号"}}},
      {"geo",
       "地図",
       {{"latitude", "緯度", TEditor::Line, {}, "35.681236"},
        {"longitude", "経度", TEditor::Line, {}, "139.767125"}}},
      {"url", "Webページ", {{"url", "URL", TEditor::Line, {}, "https://"}}},
  };
  return forms;
}

// An unknown kind gets the first form, Wi-Fi, so there is always one to refer to.
const TForm& FormOf(const std::string& kind) {
  for (const TForm& form : Forms()) {
    if (kind == form.Kind)
      return form;
  }
  return Forms().front();
}

QWidget* EditorOf(const TFormField& field, QWidget* parent) {
  QWidget* editor = nullptr;
  switch (field.Editor) {
  case TEditor::Line: {
    auto* line = new QLineEdit(parent);
    line->setPlaceholderText(QString::fromUtf8(field.Hint));
    editor = line;
    break;
  }
  case TEditor::Lines: {
    auto* lines = new QPlainTextEdit(parent);
    lines->setTabChangesFocus(true);
    lines->setFixedHeight(lines->fontMetrics().lineSpacing() * 4);
    editor = lines;
    break;
  }
  case TEditor::Choice: {
    auto* box = new QComboBox(parent);
    // The shown name is the item's text and the written value its data: choosing "なし" gives
    // "nopass".
    for (const auto& [value, name] : field.Choices)
      box->addItem(QString::fromUtf8(name), QString::fromUtf8(value));
    editor = box;
    break;
  }
  case TEditor::Check:
    editor = new QCheckBox(parent);
    break;
  }
  editor->setObjectName(QString::fromUtf8(field.Name));
  return editor;
}

// The editor's value as the field takes it.
std::string ValueOf(const QWidget* editor) {
  // Stays empty for an unticked box, so that Fields leaves it out.
  QString value;
  if (const auto* line = qobject_cast<const QLineEdit*>(editor))
    value = line->text();
  else if (const auto* lines = qobject_cast<const QPlainTextEdit*>(editor))
    value = lines->toPlainText();
  else if (const auto* box = qobject_cast<const QComboBox*>(editor))
    value = box->currentData().toString();
  else if (const auto* check = qobject_cast<const QCheckBox*>(editor))
    value = check->isChecked() ? "true" : "";
  return value.toStdString();
}

// Falls back to the field's own name, so an error about a field without a row still says which
// one.
QString LabelOf(const TForm& form, const std::string& field) {
  for (const TFormField& f : form.Fields) {
    if (field == f.Name)
      return QString::fromUtf8(f.Label);
  }
  return QString::fromStdString(field);
}

} // namespace

TPayloadForm::TPayloadForm(std::string kind, TPayloadTarget target, QWidget* parent)
    : QDialog(parent), FKind(std::move(kind)), FTarget(std::move(target)) {
  const TForm& form = FormOf(FKind);
  setWindowTitle(QStringLiteral("定型入力: ") + QString::fromUtf8(form.Title));
  auto* layout = new QFormLayout(this);
  for (const TFormField& field : form.Fields)
    layout->addRow(QString::fromUtf8(field.Label), EditorOf(field, this));
  FError = new QLabel(this);
  FError->setObjectName("error");
  FError->setWordWrap(true);
  FError->setStyleSheet("color: #c00000");
  layout->addRow(FError);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addRow(buttons);
  // Ok goes to Accept rather than QDialog::accept, so it closes the form only once Take reports
  // Made.
  connect(buttons, &QDialogButtonBox::accepted, this, &TPayloadForm::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Collects the values in the table's order and drops empty ones. With the name "cafe", no
// password, WPA and an unticked box, the result is ssid=cafe, type=WPA.
qr::payload::TFields TPayloadForm::Fields() const {
  qr::payload::TFields fields;
  for (const TFormField& field : FormOf(FKind).Fields) {
    const auto* editor = findChild<QWidget*>(QString::fromUtf8(field.Name));
    if (std::string value = ValueOf(editor); !value.empty())
      fields.push_back({field.Name, std::move(value)});
  }
  return fields;
}

std::string TPayloadForm::PayloadText() {
  try {
    FError->clear();
    return qr::payload::PayloadText(FKind, Fields());
  } catch (const qr::payload::EPayloadError& e) {
    // The message is expected to start with the field's name and a two-character separator, which
    // the form's label replaces: for "ssid", 4 + 2 = 6 characters are dropped. It must be at least
    // that long, as substr throws past the end.
    const std::string reason = std::string(e.what()).substr(e.Field().size() + 2);
    FError->setText(QStringLiteral("「") + LabelOf(FormOf(FKind), e.Field()) +
                    QStringLiteral("」: ") + QString::fromStdString(reason));
    return "";
  }
}

// The longest text field that, shortened alone, lets the window make the
// text, with the characters to take off its end.
QString TPayloadForm::ShorteningAdvice() {
  const qr::payload::TFields fields = Fields();
  // Indexes into fields, not into the form's table, since empty fields are missing from fields.
  std::vector<std::size_t> texts;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (const TFormField& f : FormOf(FKind).Fields) {
      if (fields[i].Name == f.Name && (f.Editor == TEditor::Line || f.Editor == TEditor::Lines))
        texts.push_back(i);
    }
  }
  auto length = [&](std::size_t i) { return QString::fromStdString(fields[i].Value).size(); };
  // Longest first, so the advice falls on the field with the most to spare; fields of equal length
  // keep the form's order.
  std::ranges::stable_sort(texts,
                           [&](std::size_t a, std::size_t b) { return length(a) > length(b); });
  for (const std::size_t i : texts) {
    const std::string& value = fields[i].Value;
    // Each trial builds the whole payload again with only this field cut, so what the format adds
    // around the values counts too. A prefix that the format refuses counts as not fitting.
    const std::int32_t remove = CharactersToRemove(
        value,
        [&](std::string_view prefix) {
          qr::payload::TFields shorter = fields;
          shorter[i].Value = std::string(prefix);
          try {
            return FTarget.Fits(qr::payload::PayloadText(FKind, shorter));
          } catch (const qr::payload::EPayloadError&) {
            return false;
          }
        },
        true);
    // Taking away the whole field would be no advice, so the next one is tried.
    if (remove < length(i))
      return QStringLiteral(
                 "長すぎて QR コードに入りきりません。「%1」をあと%2文字短くしてください。")
          .arg(LabelOf(FormOf(FKind), fields[i].Name))
          .arg(remove);
  }
  // Reached when no single field is enough, for example when several are long.
  return QStringLiteral("長すぎて QR コードに入りきりません。いくつかの欄を短くしてください。");
}

// The form stays open, showing the error, until its text can be made.
void TPayloadForm::Accept() {
  const std::string text = PayloadText();
  // PayloadText has already put the error in the form.
  if (text.empty())
    return;
  // Take runs while the form is still open, so what the user typed is kept unless the symbol was
  // made.
  switch (FTarget.Take(text)) {
  case TPayloadTaken::Made:
    accept();
    return;
  case TPayloadTaken::Declined:
    FError->setText(
        QStringLiteral("Shift_JIS にない文字があります。直すか、UTF-8 で作ってください。"));
    return;
  case TPayloadTaken::TooLong:
    FError->setText(ShorteningAdvice());
    return;
  }
}

void AddPayloadActions(QMenu& menu, QWidget& parent, const TPayloadTarget& target) {
  for (const TForm& form : Forms()) {
    const std::string kind = form.Kind;
    // The kind and target are copied because the entry is used after this call returns. parent is
    // held by reference; as the connection's context, it ends the connection when it is destroyed.
    QObject::connect(menu.addAction(QString::fromUtf8(form.Title)), &QAction::triggered, &parent,
                     [&parent, kind, target] {
                       // open() returns at once, so the dialog lives on the heap and deletes
                       // itself when closed.
                       auto* dialog = new TPayloadForm(kind, target, &parent);
                       dialog->setAttribute(Qt::WA_DeleteOnClose);
                       dialog->open();
                     });
  }
}

void AddPayloadMenu(QMenu& menu, QWidget& parent, const TPayloadTarget& target) {
  QMenu* forms = menu.addMenu(QStringLiteral("定型入力"));
  forms->setObjectName("payloadMenu");
  AddPayloadActions(*forms, parent, target);
}

} // namespace qrapp
