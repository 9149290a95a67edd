// The text a picture gives the window: a QR Code dropped on it or pasted
// into the memo, read back and, when it is text, put into the memo.
#pragma once

#include <QImage>
#include <QString>

namespace qrapp {

// Text (Ok) or, when there is none to give, the message that says why.
struct TPictureText {
  bool Ok = false;
  QString Text;
  QString Message;
};

// The one QR Code of the picture, or the one structured append series all
// its symbols belong to, as text: unmarked data as the command line's --text
// reads it (UTF-8 when it is UTF-8, else Shift_JIS), and data marked by an
// ECI as UTF-8 or Shift_JIS. Data that is not text (control bytes, bytes no
// character set reads), several unrelated symbols, a series with pieces
// missing, or a picture with no symbol give a message instead.
TPictureText TextOfPicture(const QImage& image);

} // namespace qrapp
