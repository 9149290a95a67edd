#include "memo.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace qrapp {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
}

void TMemo::focusInEvent(QFocusEvent* event) {
  setInputMethodHints(inputMethodHints() | Qt::ImhPreferLatin);
  QGuiApplication::inputMethod()->reset();
  QPlainTextEdit::focusInEvent(event);
}

} // namespace qrapp
