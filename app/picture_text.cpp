#include "picture_text.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "grey_picture.h"
#include "read_error.h"
#include "record_text.h"
#include "series_assembly.h"
#include "sjis.h"

namespace qrapp {
namespace {

// As many symbols as a full sheet holds, and some.
constexpr int MaxSymbols = 1100;

// The picture as the reader takes it: 8-bit grey, row by row.
qrread::TGreyPicture GreyOf(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  qrread::TGreyPicture picture{grey.width(), grey.height(), {}};
  picture.Pixels.reserve(std::size_t(grey.width()) * std::size_t(grey.height()));
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    picture.Pixels.insert(picture.Pixels.end(), row, row + grey.width());
  }
  return picture;
}

// Line ends and tabs are text; other control bytes are data.
bool HasControlBytes(const std::string& bytes) {
  return std::ranges::any_of(bytes, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
  });
}

// The data as UTF-8 text, or empty when it is not text the window shows.
std::optional<std::string> TextOf(const qrread::TRecord& record) {
  if (HasControlBytes(record.Bytes))
    return std::nullopt;
  // Unmarked data is read as phones read it, by the command line's rule.
  if (!record.HasEci)
    return qrread::UnmarkedText(record.Bytes);
  // Marked UTF-8: the reader decoded it to the very same bytes.
  if (qr::IsUtf8(record.Bytes) && record.Text == record.Bytes)
    return record.Bytes;
  // Marked data in another character set only where the reader agrees.
  try {
    if (std::string text = qr::ShiftJisToUtf8(record.Bytes); record.Text == text)
      return text;
  } catch (const qr::EConversionError&) {
  }
  return std::nullopt;
}

QString Numbers(const std::vector<int>& numbers) {
  QStringList list;
  for (int n : numbers)
    list << QString::number(n);
  return list.join(QStringLiteral(", "));
}

TPictureText Refused(const QString& message) {
  return {false, {}, message};
}

TPictureText TextOfRecord(const qrread::TRecord& record) {
  if (!record.Missing.empty())
    return Refused(QStringLiteral("連結 QR コードがそろっていません。全 %1 個のうち %2 番目が"
                                  "見つかりません。")
                       .arg(record.Count)
                       .arg(Numbers(record.Missing)));
  if (!record.Complete())
    return Refused(QStringLiteral("連結 QR コードのデータが食い違っています。"));
  const std::optional<std::string> text = TextOf(record);
  if (!text)
    return Refused(QStringLiteral("この QR コードのデータは文字ではありません。"));
  return {true, QString::fromStdString(*text), {}};
}

} // namespace

TPictureText TextOfPicture(const QImage& image) {
  if (image.isNull())
    return Refused(QStringLiteral("画像を読み込めませんでした。"));
  std::vector<qrread::TRecord> records;
  try {
    records = qrread::Assemble(qrread::FindSymbols(GreyOf(image), "picture", MaxSymbols));
  } catch (const qrread::EReadError&) {
    return Refused(QStringLiteral("QR コードを読み取れませんでした (読み取りモジュールが"
                                  "ありません)。"));
  }
  if (records.empty())
    return Refused(QStringLiteral("画像に QR コードが見つかりませんでした。"));
  if (records.size() > 1)
    return Refused(QStringLiteral("画像に別々の QR コードが %1 個あります。1 つだけ写った画像を"
                                  "使ってください。")
                       .arg(records.size()));
  return TextOfRecord(records.front());
}

} // namespace qrapp
