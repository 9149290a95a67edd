/*
 * Takes a logo from a file to a drawing style in three steps. LogoPictureOfFile reads the file
 * into a QImage, LogoOfPicture flattens and shrinks that into the shared pixels the symbol code
 * draws, and LogoStyleFor chooses the width for one symbol version. Failure passes down the chain
 * as null: an unreadable file gives a null image, that gives a null logo, and that gives the plain
 * style.
 */
#include "window_logo.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "codeword_map.h"
#include "input_file.h"
#include "qr_symbol.h"
#include "read_error.h"
#include "svg_logo.h"

namespace qrapp {
namespace {

// Larger than a logo is ever drawn on the window's symbols or their files.
constexpr int LargestLogoSide = 1024;

// The same limit as the command line's.
constexpr qr::TInputKind LogoFileKind{"logo file", 64u << 20, false};

QImage OfPixels(const qr::TPixelImage& pixels) {
  QImage image(pixels.Width, pixels.Height, QImage::Format_RGB32);
  for (int y = 0; y < pixels.Height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < pixels.Width; ++x) {
      const qr::TColor c = pixels.Pixels[std::size_t(y) * std::size_t(pixels.Width) + x];
      row[x] = qRgb(qr::RedOf(c), qr::GreenOf(c), qr::BlueOf(c));
    }
  }
  return image;
}

} // namespace

std::shared_ptr<const qr::TLogoPicture> LogoOfPicture(const QImage& picture) {
  if (picture.isNull())
    return nullptr;
  QImage scaled = picture;
  // Only larger pictures are scaled, with the longer side brought to the limit: 4096 by 1024
  // becomes 1024 by 256.
  if (std::max(picture.width(), picture.height()) > LargestLogoSide)
    scaled = picture.scaled(LargestLogoSide, LargestLogoSide, Qt::KeepAspectRatio,
                            Qt::SmoothTransformation);
  // The logo's pixels carry no alpha, so transparency is settled here: clear areas become white
  // and half-transparent ones mix with it.
  QImage over(scaled.size(), QImage::Format_RGB32);
  over.fill(Qt::white);
  // The temporary painter is destroyed at the end of this statement, so painting has finished
  // before the rows are read below.
  QPainter(&over).drawImage(0, 0, scaled);
  auto logo = std::make_shared<qr::TLogoPicture>();
  logo->Width = over.width();
  logo->Height = over.height();
  logo->Pixels.reserve(std::size_t(logo->Width) * std::size_t(logo->Height));
  for (int y = 0; y < over.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(over.constScanLine(y));
    for (int x = 0; x < over.width(); ++x)
      logo->Pixels.push_back(qr::RGBColor(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
  }
  return logo;
}

QImage LogoPictureOfFile(const QString& path, QString& why) {
  // A device or FIFO would never end the reading, or never start it.
  try {
    qr::CheckInputFile(QFile::encodeName(path).toStdString(), LogoFileKind);
  } catch (const std::runtime_error& e) {
    why = QString::fromStdString(e.what());
    return {};
  }
  // The name's ending decides, not the content; everything else goes to Qt's reader.
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      why = file.errorString();
      return {};
    }
    const QByteArray bytes = file.readAll();
    try {
      return OfPixels(qrread::RenderSvgLogo(
          {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}));
    } catch (const std::runtime_error& e) {
      why = QString::fromStdString(e.what());
      return {};
    }
  }
  QImageReader reader(path);
  // Must be set before read, so that a photo's stored orientation is applied to the pixels.
  reader.setAutoTransform(true);
  const QImage picture = reader.read();
  if (picture.isNull())
    why = reader.errorString();
  return picture;
}

qr::TDrawingStyle LogoStyleFor(std::shared_ptr<const qr::TLogoPicture> logo, int version) {
  qr::TDrawingStyle style;
  // These checks come before the division by the width and before a codeword map is built for the
  // version.
  if (!logo || logo->Width <= 0 || logo->Height <= 0 || version < 1 || version > 40)
    return style;
  const double aspect = double(logo->Height) / logo->Width;
  const int largest =
      qr::LargestLogoPercent(qr::TCodewordMap(version), qr::EclevelH, aspect, WindowLogoMargin);
  if (largest <= 0)
    return style;
  style.Logo = std::move(logo);
  // The block rule's limit wins when it is the smaller: 18 stays 18, while 30 is cut to 25.
  style.LogoPercent = std::min(largest, WindowLogoPercent);
  style.LogoMargin = WindowLogoMargin;
  return style;
}

} // namespace qrapp
