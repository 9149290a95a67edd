#include "styled_check.h"

#include "cli_errors.h"
#include "memory_bitmap.h"
#include "picture_formats.h"
#include "picture_wear.h"
#include "print_file.h"
#include "print_size.h"
#include "recorded_metafile.h"
#include "symbol_check.h"

namespace qrcli {
namespace {

// Pixels per module when a PDF is rendered for reading.
constexpr double PdfModulePixels = 6;

struct TDrawnPicture {
  qrread::TGreyPicture Grey;
  double ModulePixels = 1;
};

TDrawnPicture DrawnPicture(const TCliOptions& options, const TSymbolSet& symbols,
                           const qr::TGraphic* picture) {
  const int pxmag = symbols.Job.Sheet.Layout.Pxmag;
  if (options.OutputFormat == qr::TFileFormat::Pdf) {
    const double modulePoints = OutputResolution(options).Points(pxmag);
    TGreyPage page = RenderPdfFile(*options.OutputFile, PdfModulePixels / modulePoints);
    return {{page.Width, page.Height, std::move(page.Grey)}, PdfModulePixels};
  }
  if (const auto* bitmap = dynamic_cast<const qr::TBitmap*>(picture))
    return {qrread::GreyOf(*bitmap), double(pxmag)};
  const auto* recording = dynamic_cast<const qr::TRecordedMetafile*>(picture);
  if (recording == nullptr)
    throw EInputError("there is no picture to read");
  qr::TMemoryBitmap bitmap(recording->Width(), recording->Height(), qr::TPixelFormat::pf24bit);
  bitmap.Canvas().BrushColor = qr::clWhite;
  bitmap.Canvas().FillRect({0, 0, bitmap.Width(), bitmap.Height()});
  recording->ReplayOnto(bitmap.Canvas());
  return {qrread::GreyOf(bitmap), double(pxmag)};
}

std::string Read(const TSymbolSet& symbols, const qrread::TGreyPicture& grey) {
  return CompareSymbols(
      ExpectedSymbols(symbols),
      qrread::ReadGrey(grey.Pixels, grey.Width, grey.Height, false, MaxSymbolsInOnePicture));
}

} // namespace

std::string CheckStyledPicture(const TCliOptions& options, const TSymbolSet& symbols,
                               const qr::TGraphic* picture) {
  const TDrawnPicture drawn = DrawnPicture(options, symbols, picture);
  if (std::string clean = Read(symbols, drawn.Grey); !clean.empty())
    return clean;
  const qrread::TWear wear = qrread::CheckWear;
  const std::string worn = Read(symbols, qrread::Worn(drawn.Grey, wear, drawn.ModulePixels));
  if (worn.empty())
    return "";
  return worn + " after simulated wear (blur of " + qr::DecimalText(wear.BlurModules, 2) +
         " module, noise of " + std::to_string(wear.Noise) + " grey levels)";
}

} // namespace qrcli
