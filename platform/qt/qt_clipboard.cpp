/*
 * Puts pictures on the desktop clipboard and reads text and change notices from it. SetGraphic
 * encodes the picture into a QMimeData, one entry for each type offered, and hands the whole set
 * over in one call. AsText goes the other way, from Qt's UTF-16 text through UTF-8 to Shift_JIS.
 * Watch ties a callback to Qt's change signal for as long as the returned object lives.
 */
#include "qt_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <iostream>
#include <stdexcept>

#include "emf_file.h"
#include "png_file.h"
#include "recorded_metafile.h"
#include "sjis.h"
#include "svg_file.h"
#include "wmf_file.h"

namespace qr {

namespace {

QClipboard& SystemClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr)
    throw std::logic_error("the desktop clipboard needs a QGuiApplication");
  return *clipboard;
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
  // This constructor copies the bytes, so the vector may be a temporary.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

const TRecordedMetafile& RecordedPicture(const TGraphic& graphic) {
  const auto* metafile = dynamic_cast<const TRecordedMetafile*>(&graphic);
  if (metafile == nullptr)
    throw std::invalid_argument("the clipboard takes only pictures recorded by this program");
  return *metafile;
}

void AddBitmap(QMimeData& mime, const TGraphic& graphic) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&graphic);
  if (bitmap == nullptr)
    throw std::invalid_argument("a bitmap format for a picture that is not a bitmap");
  // The encoder throws for an empty bitmap, before any entry has been set.
  const QByteArray png = Bytes(EncodePng(*bitmap));
  mime.setData("image/png", png);
  // Qt offers the image in the other image types programs ask for as well.
  mime.setImageData(QImage::fromData(png, "PNG"));
}

// Owns one signal connection: destroying the watch disconnects it, and copying is barred because
// two owners would share the same connection.
class TQtWatch : public TClipboardWatch {
public:
  explicit TQtWatch(QMetaObject::Connection connection) : FConnection(connection) {}
  ~TQtWatch() override { QObject::disconnect(FConnection); }
  TQtWatch(const TQtWatch&) = delete;
  TQtWatch& operator=(const TQtWatch&) = delete;

private:
  QMetaObject::Connection FConnection;
};

} // namespace

TQtClipboard::TQtClipboard(TReporter report) : FReport(std::move(report)) {
  if (!FReport)
    FReport = [](const std::string& message) { std::cerr << message << '\n'; };
}

void TQtClipboard::SetGraphic(const TGraphic& graphic, TClipFormat format) {
  // Everything is encoded before the clipboard is touched, so a picture that is refused or fails
  // to encode leaves the previous content in place.
  auto mime = std::make_unique<QMimeData>();
  switch (format) {
  case TClipFormat::cfBitmap:
    AddBitmap(*mime, graphic);
    break;
  case TClipFormat::cfEnhMetafile:
    mime->setData("image/x-emf", Bytes(EncodeEmf(RecordedPicture(graphic))));
    mime->setData("image/svg+xml", Bytes(EncodeSvg(RecordedPicture(graphic))));
    break;
  case TClipFormat::cfWinMetafile:
    mime->setData("image/x-wmf", Bytes(EncodeWmf(RecordedPicture(graphic))));
    break;
  }
  SystemClipboard().setMimeData(mime.release()); // the clipboard owns it now
}

void TQtClipboard::Clear() {
  SystemClipboard().clear();
}

bool TQtClipboard::HasText() {
  const QMimeData* mime = SystemClipboard().mimeData();
  return mime != nullptr && mime->hasText();
}

std::string TQtClipboard::AsText() {
  QString text = SystemClipboard().text();
  // The text is cut at the first zero before conversion: "AB", a zero and "C" give "AB", and a
  // character after the zero cannot make the conversion throw.
  const qsizetype zero = text.indexOf(QChar(0));
  if (zero >= 0)
    text.truncate(zero);
  return Utf8ToShiftJis(text.toStdString());
}

// onChange also runs once before this returns, when the caller does not hold the watch yet. If
// that first call throws, the watch is destroyed on the way out and the connection goes with it.
std::unique_ptr<TClipboardWatch> TQtClipboard::Watch(std::function<void()> onChange) {
  // Shared, so that a handler that ends the watch does not destroy the
  // function while it runs.
  auto callback = std::make_shared<std::function<void()>>(std::move(onChange));
  auto watch = std::make_unique<TQtWatch>(
      QObject::connect(&SystemClipboard(), &QClipboard::dataChanged, [callback] {
        const auto running = callback;
        (*running)();
      }));
  (*callback)(); // joining reports the content already there
  return watch;
}

void TQtClipboard::HandleException(const std::string& message) {
  FReport(message);
}

} // namespace qr
