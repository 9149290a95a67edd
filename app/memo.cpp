#include "memo.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputMethod>
#include <QMimeData>
#include <QUrl>
#include <stdexcept>

#include "input_file.h"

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
  // in still goes in as its name. A FIFO or device is never opened (its
  // reading would stop the window), nor a file past the pictures' limit.
  const QString path = urls.front().toLocalFile();
  try {
    qr::CheckInputFile(QFile::encodeName(path).toStdString(), {"picture file", 160u << 20, false});
  } catch (const std::runtime_error&) {
    return {};
  }
  QImageReader reader(path);
  return reader.canRead() ? reader.read() : QImage();
}

} // namespace qrapp
