/*
 * Checks that symbols read back as the data they were made from. ExpectedSymbols lists what each
 * piece should give, a reader supplies what it finds in a module grid, a bitmap or a rendered PDF,
 * and CompareSymbols pairs the two lists one to one; an empty string means success.
 * CheckWrittenSymbols chooses the way by output format, style and colours. The encoder must still
 * hold the pieces and settings the symbols were drawn with, since the expectation is built from it
 * at the time of the check.
 */
#include "symbol_check.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "print_file.h"
#include "print_size.h"
#include "sjis.h"
#include "styled_check.h"
#include "symbol_search.h"

namespace qrcli {
namespace {

// Pixels per module when a module grid is drawn for reading.
constexpr int GridScale = 3;
// Pixels per module when a PDF is rendered for reading.
constexpr double PdfModulePixels = 4;

// Bytes and place in the series must agree for every symbol, the rest only where it applies.
bool Matches(const TExpectedSymbol& e, const qrread::TReadSymbol& r) {
  if (e.Bytes != r.Bytes || e.SequenceIndex != r.SequenceIndex)
    return false;
  // Expected text also demands an ECI in the symbol: without one the right characters would rest
  // on the reader's guess of the character set.
  if (e.Text && (!r.HasEci || *e.Text != r.Text))
    return false;
  if (e.SequenceIndex < 0)
    return true;
  // The reader gives the series' parity as decimal text, so a parity of 90 must come back as "90".
  return e.SequenceSize == r.SequenceSize && std::to_string(e.Parity) == r.SequenceId;
}

} // namespace

std::vector<TExpectedSymbol> ExpectedSymbols(const TSymbolSet& symbols) {
  const qr::TQREncoder& encoder = *symbols.Encoder;
  std::vector<TExpectedSymbol> expected;
  const bool series = encoder.Mode() == qr::qrConnect;
  for (int k = 1; k <= encoder.Count(); ++k) {
    const std::span<const std::uint8_t> piece = encoder.PieceBytes(k);
    std::string bytes(piece.begin(), piece.end());
    // UTF-8 pieces are whole characters, so each is its own text (escapes
    // may still have written bytes that are no text at all).
    std::optional<std::string> text;
    // The text is copied here because the bytes are moved away just below.
    if (symbols.Charset == qr::chsUTF8 && qr::IsUtf8(bytes))
      text = bytes;
    // Pieces count from 1 but places in a series from 0: piece 2 of 3 is expected at index 1 with
    // size 3. A symbol on its own has -1 for index, size and parity.
    expected.push_back({std::move(bytes), series ? k - 1 : -1, series ? encoder.Count() : -1,
                        series ? encoder.Parity() : -1, std::move(text)});
  }
  return expected;
}

// The grid must be square, as its height serves for both sides: 29 rows become a picture of 87 by
// 87 pixels. It starts white and only dark modules are painted.
std::vector<qrread::TReadSymbol> ReadModuleGrid(const TModuleGrid& grid) {
  const int side = int(grid.size()) * GridScale;
  std::vector<std::uint8_t> grey(std::size_t(side) * std::size_t(side), 255);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (grid[std::size_t(y / GridScale)][std::size_t(x / GridScale)])
        grey[std::size_t(y) * std::size_t(side) + std::size_t(x)] = 0;
    }
  }
  return qrread::ReadGrey(grey, side, side, true, MaxSymbolsInOnePicture);
}

std::vector<qrread::TReadSymbol> ReadPicture(const qr::TBitmap& picture) {
  const qrread::TGreyPicture grey = qrread::GreyOf(picture);
  return qrread::SearchSymbols(grey, MaxSymbolsInOnePicture);
}

// Takes its own copy of the readings, because each match is struck off.
std::string CompareSymbols(const std::vector<TExpectedSymbol>& expected,
                           std::vector<qrread::TReadSymbol> read) {
  const std::string total = std::to_string(expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto found = std::ranges::find_if(
        read, [&](const qrread::TReadSymbol& r) { return Matches(expected[k], r); });
    if (found == read.end())
      return "piece " + std::to_string(k + 1) + " of " + total + " was not read back as made";
    // One reading answers for one piece, so two pieces with the same bytes need two readings.
    read.erase(found);
  }
  // What is left over matches no piece, and that fails the check even when every piece was found.
  if (!read.empty())
    return std::to_string(read.size()) + " symbol(s) read back that were not made";
  return "";
}

// Each symbol is read from a grid of its own and the readings are pooled, so the limit on symbols
// in one picture does not bound the run. damage, when given, alters the grid before it is read.
std::string CheckModuleGrids(TSymbolSet& symbols, const std::function<void(TModuleGrid&)>& damage) {
  std::vector<qrread::TReadSymbol> read;
  symbols.ForEachSymbol([&](std::int32_t, const qr::TModuleSource& modules) {
    TModuleGrid grid = SymbolGrid(modules);
    if (damage)
      damage(grid);
    const std::vector<qrread::TReadSymbol> one = ReadModuleGrid(grid);
    read.insert(read.end(), one.begin(), one.end());
    return true;
  });
  return CompareSymbols(ExpectedSymbols(symbols), std::move(read));
}

std::string CheckPicture(const TSymbolSet& symbols, const qr::TGraphic* picture) {
  // The cast gives null for no picture as well as for one that is not a bitmap.
  const auto* bitmap = dynamic_cast<const qr::TBitmap*>(picture);
  if (bitmap == nullptr)
    return "there is no picture to read";
  return CompareSymbols(ExpectedSymbols(symbols), ReadPicture(*bitmap));
}

// The PDF as a viewer shows it, with modules of PdfModulePixels pixels.
std::string CheckPdf(const TCliOptions& options, const TSymbolSet& symbols) {
  const double modulePoints = OutputResolution(options).Points(symbols.Job.Sheet.Layout.Pxmag);
  // The scale is in pixels per point: 4 pixels for a module of 2 points render the page at 2.
  TGreyPage page = RenderPdfFile(*options.OutputFile, PdfModulePixels / modulePoints);
  const qrread::TGreyPicture grey{page.Width, page.Height, std::move(page.Grey)};
  return CompareSymbols(ExpectedSymbols(symbols),
                        qrread::SearchSymbols(grey, MaxSymbolsInOnePicture));
}

namespace {

// Dark modules on white are the readers' own case; other colours are
// photographed like styles, as they change what a camera sees.
bool HasColours(const TSymbolSet& symbols) {
  const qr::TSheetPlan& sheet = symbols.Job.Sheet;
  return sheet.SymbolColor != qr::clBlack || sheet.BackColor != qr::clWhite;
}

bool IsPicture(qr::TFileFormat format) {
  return format == qr::TFileFormat::Bmp || format == qr::TFileFormat::Png ||
         format == qr::TFileFormat::Pdf;
}

} // namespace

std::string CheckWrittenSymbols(const TCliOptions& options, TSymbolSet& symbols,
                                const qr::TGraphic* picture, TPhotoFigures* figures) {
  // Without a file there is no picture to read, and a picture reading stops at
  // MaxSymbolsInOnePicture, so a larger run would seem to lack pieces.
  if (!options.OutputFile || symbols.Count() > MaxSymbolsInOnePicture)
    return CheckModuleGrids(symbols);
  // Comes before the choice by format, so a style is checked as drawn in every format, while
  // colours alone count only for the formats IsPicture names.
  if (!symbols.Job.Sheet.Style.IsPlain() ||
      (HasColours(symbols) && IsPicture(options.OutputFormat)))
    return CheckStyledPicture(options, symbols, picture, figures);
  switch (options.OutputFormat) {
  case qr::TFileFormat::Bmp:
  case qr::TFileFormat::Png:
    return CheckPicture(symbols, picture);
  case qr::TFileFormat::Pdf:
    return CheckPdf(options, symbols);
  default:
    return CheckModuleGrids(symbols);
  }
}

} // namespace qrcli
