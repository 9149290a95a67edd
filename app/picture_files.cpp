/*
 * Turns the maker window's symbol into a file. One table ties each format to its suffix and
 * description, and the list, the dialog filter and the lookup by file name work from that table.
 * WriteSymbolFile then picks one of two paths: BMP and PNG read the bitmap the component already
 * holds, while SVG, EMF and PDF switch the component to recording for the length of the write.
 * That switch changes the caller's code object, so it is undone before the function is left.
 */
#include "picture_files.h"

#include <QFileInfo>
#include <stdexcept>

#include "bmp_file.h"
#include "emf_file.h"
#include "png_file.h"
#include "print_writer.h"
#include "recorded_metafile.h"
#include "svg_file.h"

namespace qrapp {
namespace {

// The row order is the order SaveFormats hands out, and static storage keeps that span valid.
// Suffixes must stay lower case, because SaveFormatOfName lowers only the file name's side.
constexpr TSaveFormatInfo Formats[] = {
    {qr::TFileFormat::Bmp, "bmp", u8"ビットマップ画像"},
    {qr::TFileFormat::Png, "png", u8"PNG 画像"},
    {qr::TFileFormat::Svg, "svg", u8"SVG 画像"},
    {qr::TFileFormat::Emf, "emf", u8"拡張メタファイル"},
    {qr::TFileFormat::Pdf, "pdf", u8"PDF 文書"},
};

const qr::TBitmap& SymbolBitmap(const qr::TQRCode& code) {
  const qr::TBitmap* bitmap = code.Picture().AsBitmap();
  if (bitmap == nullptr)
    throw std::logic_error("the symbol has no bitmap");
  return *bitmap;
}

// The component records the symbol instead of drawing it while it is asked
// for a metafile; the bitmap comes back on every path.
void WriteRecording(qr::TQRCode& code, qr::TFileFormat format, const std::string& path) {
  // Declared before the switch to recording, so its destructor also runs when a check below or a
  // writer throws.
  struct TBitmapAgain {
    qr::TQRCode& Code;
    ~TBitmapAgain() { Code.SetSymbolPicture(qr::picBMP); }
  } again{code};
  code.SetSymbolPicture(qr::picEMF);
  const auto* recording = dynamic_cast<const qr::TRecordedMetafile*>(code.Picture().Graphic());
  // The cast gives null for a missing graphic as well as for one of another type. Checking before
  // a writer is called means no file is started without a recording.
  if (!code.SymbolDisped() || recording == nullptr)
    throw std::logic_error("the symbol could not be recorded");
  if (format == qr::TFileFormat::Svg)
    qr::WriteSvgFile(*recording, path);
  else if (format == qr::TFileFormat::Pdf)
    qrread::WritePageFile(*recording, path, qrread::TPrintKind::Pdf, qr::TBackground::Keep,
                          qr::TResolution{});
  else
    qr::WriteEmfFile(*recording, path);
}

} // namespace

std::span<const TSaveFormatInfo> SaveFormats() {
  return Formats;
}

QString SaveFilter(const TSaveFormatInfo& format) {
  return QStringLiteral("%1 (*.%2)")
      .arg(QString::fromUtf8(reinterpret_cast<const char*>(format.Description)),
           QString::fromLatin1(format.Suffix));
}

std::optional<qr::TFileFormat> SaveFormatOfName(const QString& path) {
  // Only what follows the last dot counts: "a.b.PNG" gives "png". A name without a dot gives an
  // empty suffix, which matches no row.
  const QString suffix = QFileInfo(path).suffix().toLower();
  for (const TSaveFormatInfo& format : Formats)
    if (suffix == QLatin1String(format.Suffix))
      return format.Format;
  return std::nullopt;
}

void WriteSymbolFile(qr::TQRCode& code, qr::TFileFormat format, const std::string& path) {
  switch (format) {
  case qr::TFileFormat::Bmp:
    qr::WriteBmpFile(SymbolBitmap(code), path);
    break;
  case qr::TFileFormat::Png:
    qr::WritePngFile(SymbolBitmap(code), path);
    break;
  case qr::TFileFormat::Svg:
  case qr::TFileFormat::Emf:
  case qr::TFileFormat::Pdf:
    WriteRecording(code, format, path);
    break;
  case qr::TFileFormat::Wmf:
  case qr::TFileFormat::Eps:
  case qr::TFileFormat::Pbm:
    throw std::invalid_argument("the window does not save this kind of file");
  }
}

} // namespace qrapp
