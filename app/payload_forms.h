// 「定型入力」: a small form per payload (Wi-Fi, contact, event, mail, SMS,
// phone, place, web address) that fills the memo with the payload's text.
#pragma once

#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <string>

#include "payloads.h"

class QLabel;

namespace qrapp {

// What became of a form's text in the window.
enum class TPayloadTaken : std::uint8_t {
  Made,     // the symbol was made
  Declined, // the user said no to UTF-8 for a character Shift_JIS lacks
  TooLong,  // the window does not make it as it is
};

// Where a form's text goes: Take makes it; Fits tells whether the window
// makes a text as it is, at its usual level (the form then says which field
// to shorten, and by how much).
struct TPayloadTarget {
  std::function<TPayloadTaken(const std::string& utf8)> Take;
  std::function<bool(const std::string& utf8)> Fits;
};

// Adds an entry per payload form to menu; each opens its form over parent,
// and the form's text goes to target.
void AddPayloadActions(QMenu& menu, QWidget& parent, const TPayloadTarget& target);
// The same as the submenu 「定型入力」 of menu.
void AddPayloadMenu(QMenu& menu, QWidget& parent, const TPayloadTarget& target);

// One payload's form. Each field's editor is named after the field
// (objectName "ssid", "password", ...), so tests and the caller find it.
class TPayloadForm : public QDialog {
  Q_OBJECT
public:
  TPayloadForm(std::string kind, TPayloadTarget target, QWidget* parent);

  // The payload's text from the form, or the form's first error shown in it
  // and an empty text.
  std::string PayloadText();

private:
  qr::payload::TFields Fields() const;
  // Which field to shorten, and by how much, for the window to make the text.
  QString ShorteningAdvice();
  void Accept();

  std::string FKind;
  TPayloadTarget FTarget;
  QLabel* FError = nullptr;
};

} // namespace qrapp
