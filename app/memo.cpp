#include "memo.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QInputMethod>
#include <QMimeData>
#include <QUrl>

namespace qrapp {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
}

void TMemo::focusInEvent(QFocusEvent* event) {
  setInputMethodHints(inputMethodHints() | Qt::ImhPreferLatin);
  QGuiApplication::inputMethod()->reset();
  QPlainTextEdit::focusInEvent(event);
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
  return !PictureOf(*source).isNull() || QPlainTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  if (const QImage picture = PictureOf(*source); !picture.isNull()) {
    emit PictureGiven(picture);
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

QImage PictureOf(const QMimeData& data) {
  if (data.hasImage())
    return qvariant_cast<QImage>(data.imageData());
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.front().isLocalFile())
    return {};
  // Only a file Qt knows as a picture by its contents: a text file dropped
  // in still goes in as its name.
  QImageReader reader(urls.front().toLocalFile());
  return reader.canRead() ? reader.read() : QImage();
}

} // namespace qrapp
