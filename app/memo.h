// The window's text box: plain text, Unicode, any length the window accepts.
#pragma once

#include <QImage>
#include <QPlainTextEdit>

namespace qrapp {

// Text meant for a QR Code is mostly Latin, so the box starts each visit in
// direct input: getting the focus ends any composition and asks the input
// method for Latin input. The user can switch Japanese input on again.
//
// Tab and Shift+Tab move the focus, as in a form's memo, instead of typing a
// tab character into the text (and the symbol).
//
// A picture pasted (Ctrl+V) or dropped into it is not inserted: it is handed
// on as PictureGiven, for the window to read the QR Code in it.
class TMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TMemo(QWidget* parent = nullptr);

signals:
  void PictureGiven(const QImage& picture);

protected:
  void focusInEvent(QFocusEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

// The picture that data from the clipboard or a drop carries: an image, or
// one local picture file. Null when it carries none.
QImage PictureOf(const QMimeData& data);

} // namespace qrapp
