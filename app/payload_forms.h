// 「定型入力」: a small form per payload (Wi-Fi, contact, event, mail, SMS,
// phone, place, web address) that fills the memo with the payload's text.
#pragma once

#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <string>

#include "payloads.h"

class QLabel;

namespace qrapp {

// Adds the 「定型入力」 submenu to a memo's context menu: each action opens
// its payload's form, and the form's text replaces the memo's (one undo step).
void AddPayloadMenu(QMenu& menu, QPlainTextEdit& memo);

// One payload's form. Each field's editor is named after the field
// (objectName "ssid", "password", ...), so tests and the caller find it.
class TPayloadForm : public QDialog {
  Q_OBJECT
public:
  TPayloadForm(std::string kind, QWidget* parent);

  // The payload's text from the form, or the form's first error shown in it
  // and an empty text.
  std::string PayloadText();

private:
  qr::payload::TFields Fields() const;
  void Accept();

  std::string FKind;
  QLabel* FError = nullptr;
};

} // namespace qrapp
