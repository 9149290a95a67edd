#include "styled_check.h"

#include <algorithm>

#include "cli_errors.h"
#include "drawing_style.h"
#include "memory_bitmap.h"
#include "picture_formats.h"
#include "print_file.h"
#include "print_photo.h"
#include "print_size.h"
#include "read_error.h"
#include "recorded_metafile.h"
#include "symbol_check.h"
#include "zbar_data.h"

namespace qrcli {
namespace {

// Pixels per module when a PDF is rendered for reading without --dpi.
constexpr double PdfModulePixels = 6;
// Points in an inch, as PDF measures.
constexpr double PointsPerInch = 72;

// ModulePixels is the width of one module in the pixels of Grey. Photographed is given both, so
// they must come from the same rendering.
struct TDrawnPicture {
  qrread::TGreyPicture Grey;
  double ModulePixels = 1;
};

TDrawnPicture DrawnPicture(const TCliOptions& options, const TSymbolSet& symbols,
                           const qr::TGraphic* picture) {
  const int pxmag = symbols.Job.Sheet.Layout.Pxmag;
  if (options.OutputFormat == qr::TFileFormat::Pdf) {
    const double modulePoints = OutputResolution(options).Points(pxmag);
    // With --dpi a module gets the pixels that resolution gives it: 4 points at 300 dpi are 4 *
    // 300 / 72, about 16.7 pixels.
    const double pixels =
        options.Dpi ? modulePoints * *options.Dpi / PointsPerInch : PdfModulePixels;
    // The scale is in pixels per point: 6 pixels for a module of 3 points render the page at 2.
    TGreyPage page = RenderPdfFile(*options.OutputFile, pixels / modulePoints);
    return {{page.Width, page.Height, std::move(page.Grey)}, pixels};
  }
  if (const auto* bitmap = dynamic_cast<const qr::TBitmap*>(picture))
    return {qrread::GreyOf(*bitmap), double(pxmag)};
  // A null picture, or one that is neither bitmap nor recording, ends in the exception below, not
  // in a failed reading.
  const auto* recording = dynamic_cast<const qr::TRecordedMetafile*>(picture);
  if (recording == nullptr)
    throw EInputError("there is no picture to read");
  qr::TMemoryBitmap bitmap(recording->Width(), recording->Height(), qr::TPixelFormat::pf24bit);
  // Painted white first, so that whatever the recording leaves undrawn reads as paper.
  bitmap.Canvas().BrushColor = qr::clWhite;
  bitmap.Canvas().FillRect({0, 0, bitmap.Width(), bitmap.Height()});
  recording->ReplayOnto(bitmap.Canvas());
  return {qrread::GreyOf(bitmap), double(pxmag)};
}

// Empty when every piece was found and nothing else was. This is the zxing-cpp side of the count;
// ZbarRead is the other.
std::string Read(const TSymbolSet& symbols, const qrread::TGreyPicture& grey) {
  return CompareSymbols(
      ExpectedSymbols(symbols),
      qrread::ReadGrey(grey.Pixels, grey.Width, grey.Height, false, MaxSymbolsInOnePicture));
}

// zbar read a photograph when it decoded each symbol: the pieces' own
// bytes for symbols on their own; for a series, as many pieces (zbar's
// bytes for the pieces of a series are not always their own).
bool ZbarRead(const std::vector<TExpectedSymbol>& expected, const qrread::TGreyPicture& photo) {
  const std::optional<std::vector<std::string>> read = qrread::ZbarSymbolData(photo);
  if (!read || read->size() != expected.size())
    return false;
  // The pieces of a run are all in a series or all on their own, so the first speaks for the rest.
  if (expected.front().SequenceIndex >= 0)
    return true;
  std::vector<std::string> made;
  for (const TExpectedSymbol& e : expected)
    made.push_back(e.Bytes);
  std::vector<std::string> got = *read;
  // Both lists are sorted because the order of reading need not be the order of the pieces.
  // Duplicates still count: A, A does not equal A, B.
  std::ranges::sort(made);
  std::ranges::sort(got);
  return made == got;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty())
      text += "; ";
    text += name;
  }
  return text;
}

// Below this symbol contrast a darker colour is advised: grey modules on
// white from about 989898 (69 %) lose photographs in zxing-cpp.
constexpr double AdviseDarker = 0.75;

// What would make the symbol read better, from what it was drawn with.
std::string Advice(const TCliOptions& options, const TSymbolSet& symbols) {
  const qr::TSheetPlan& sheet = symbols.Job.Sheet;
  std::vector<std::string> advice;
  if (options.FinderShape && *options.FinderShape != qr::TFinderShape::Square)
    advice.push_back("square finder patterns (--finder-shape square)");
  if (options.ModuleShape && *options.ModuleShape == qr::TModuleShape::Dot)
    advice.push_back("square modules (--module-shape square)");
  const qr::TColor light =
      options.IsStyled() ? qr::LightColourOn(sheet.BackColor) : sheet.BackColor;
  // Either colour below the limit is enough, and one entry covers both.
  if (qr::SymbolContrast(sheet.SymbolColor, light) < AdviseDarker ||
      (options.FinderColor && qr::SymbolContrast(*options.FinderColor, light) < AdviseDarker))
    advice.push_back("a darker --color or a lighter --back");
  if (options.LogoFile)
    advice.push_back("a smaller --logo-size");
  if (symbols.Encoder->Eclevel() != qr::EclevelH)
    advice.push_back("a higher level (-l H)");
  // Reached when the shapes are square, the contrast is enough, there is no logo and the level is
  // H already, so only less data is left to suggest.
  if (advice.empty())
    return "a shorter text, for a smaller version";
  std::string text = advice.front();
  for (std::size_t i = 1; i < advice.size(); ++i) {
    // Three entries read "a, b or c": the last is joined by "or", those before it by commas.
    text += i + 1 == advice.size() ? " or " : ", ";
    text += advice[i];
  }
  return text;
}

} // namespace

std::string CheckStyledPicture(const TCliOptions& options, const TSymbolSet& symbols,
                               const qr::TGraphic* picture, TPhotoFigures* figures) {
  const TDrawnPicture drawn = DrawnPicture(options, symbols, picture);
  // A misread here returns before any photograph is taken and leaves figures untouched, so Taken
  // keeps the value the caller gave it.
  if (std::string clean = Read(symbols, drawn.Grey); !clean.empty())
    return clean;
  const std::vector<TExpectedSymbol> expected = ExpectedSymbols(symbols);
  TPhotoFigures seen;
  seen.Taken = true;
  for (const qrread::TPhotoVariant& variant : qrread::PhotoVariants()) {
    const qrread::TGreyPicture photo =
        qrread::Photographed(drawn.Grey, drawn.ModulePixels, variant);
    ++seen.Variants;
    if (Read(symbols, photo).empty())
      ++seen.ZxingRead;
    else
      seen.ZxingLost.emplace_back(variant.Name);
    if (ZbarRead(expected, photo))
      ++seen.ZbarRead;
    else
      seen.ZbarLost.emplace_back(variant.Name);
  }
  // Copied before the verdict, so that a failed check still has its counts to show.
  if (figures != nullptr)
    *figures = seen;
  // Each reader must reach the minimum by itself: 8 by zxing-cpp do not make up for 5 by zbar. The
  // message then lists the lost variants of the failing reader only.
  if (seen.ZxingRead >= MinVariantsRead && seen.ZbarRead >= MinVariantsRead)
    return "";
  std::string why = "photographed in print, zxing-cpp read " + std::to_string(seen.ZxingRead) +
                    " and zbar " + std::to_string(seen.ZbarRead) + " of " +
                    std::to_string(seen.Variants) + " conditions (each must read " +
                    std::to_string(MinVariantsRead) + ")";
  if (seen.ZxingRead < MinVariantsRead)
    why += "; zxing-cpp lost: " + Joined(seen.ZxingLost);
  if (seen.ZbarRead < MinVariantsRead)
    why += "; zbar lost: " + Joined(seen.ZbarLost);
  return why + "; try " + Advice(options, symbols);
}

void WritePhotoCheckInfo(std::ostream& out, const TPhotoFigures& figures) {
  if (!figures.Taken)
    return;
  out << "PhotoCheckRule=zxing-cpp and zbar each read " << MinVariantsRead << " of "
      << figures.Variants << " photographs of the print\n";
  out << "PhotoCheckZxing=" << figures.ZxingRead << '/' << figures.Variants << '\n';
  out << "PhotoCheckZbar=" << figures.ZbarRead << '/' << figures.Variants << '\n';
}

} // namespace qrcli
