// The window's text box: plain text, Unicode, any length the window accepts.
#pragma once

#include <QPlainTextEdit>

namespace qrapp {

// Text meant for a QR Code is mostly Latin, so the box starts each visit in
// direct input: getting the focus ends any composition and asks the input
// method for Latin input. The user can switch Japanese input on again.
//
// Tab and Shift+Tab move the focus, as in a form's memo, instead of typing a
// tab character into the text (and the symbol).
class TMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TMemo(QWidget* parent = nullptr);

protected:
  void focusInEvent(QFocusEvent* event) override;
};

} // namespace qrapp
