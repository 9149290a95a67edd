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

bool Matches(const TExpectedSymbol& e, const qrread::TReadSymbol& r) {
  if (e.Bytes != r.Bytes || e.SequenceIndex != r.SequenceIndex)
    return false;
  if (e.Text && (!r.HasEci || *e.Text != r.Text))
    return false;
  if (e.SequenceIndex < 0)
    return true;
  return e.SequenceSize == r.SequenceSize && std::to_string(e.Parity) == r.SequenceId;
}

} // namespace

std::vector<TExpectedSymbol> ExpectedSymbols(const qr::TQRCode& code) {
  std::vector<TExpectedSymbol> expected;
  const bool series = code.Mode() == qr::qrConnect;
  for (int k = 1; k <= code.Count(); ++k) {
    const std::span<const std::uint8_t> piece = code.Encoder().PieceBytes(k);
    std::string bytes(piece.begin(), piece.end());
    // UTF-8 pieces are whole characters, so each is its own text (escapes
    // may still have written bytes that are no text at all).
    std::optional<std::string> text;
    if (code.Charset() == qr::chsUTF8 && qr::IsUtf8(bytes))
      text = bytes;
    expected.push_back({std::move(bytes), series ? k - 1 : -1, series ? code.Count() : -1,
                        series ? code.Parity() : -1, std::move(text)});
  }
  return expected;
}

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

std::string CompareSymbols(const std::vector<TExpectedSymbol>& expected,
                           std::vector<qrread::TReadSymbol> read) {
  const std::string total = std::to_string(expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto found = std::ranges::find_if(
        read, [&](const qrread::TReadSymbol& r) { return Matches(expected[k], r); });
    if (found == read.end())
      return "piece " + std::to_string(k + 1) + " of " + total + " was not read back as made";
    read.erase(found);
  }
  if (!read.empty())
    return std::to_string(read.size()) + " symbol(s) read back that were not made";
  return "";
}

std::string CheckModuleGrids(qr::TQRCode& code, const std::function<void(TModuleGrid&)>& damage) {
  std::vector<qrread::TReadSymbol> read;
  code.ForEachSymbol([&](std::int32_t) {
    TModuleGrid grid = SymbolGrid(code.Encoder());
    if (damage)
      damage(grid);
    const std::vector<qrread::TReadSymbol> one = ReadModuleGrid(grid);
    read.insert(read.end(), one.begin(), one.end());
    return true;
  });
  return CompareSymbols(ExpectedSymbols(code), std::move(read));
}

std::string CheckPicture(const qr::TQRCode& code) {
  const qr::TBitmap* picture = code.Picture().AsBitmap();
  if (picture == nullptr)
    return "there is no picture to read";
  return CompareSymbols(ExpectedSymbols(code), ReadPicture(*picture));
}

// The PDF as a viewer shows it, with modules of PdfModulePixels pixels.
std::string CheckPdf(const TCliOptions& options, const qr::TQRCode& code) {
  const double modulePoints = OutputResolution(options).Points(code.Pxmag());
  TGreyPage page = RenderPdfFile(*options.OutputFile, PdfModulePixels / modulePoints);
  const qrread::TGreyPicture grey{page.Width, page.Height, std::move(page.Grey)};
  return CompareSymbols(ExpectedSymbols(code), qrread::SearchSymbols(grey, MaxSymbolsInOnePicture));
}

std::string CheckWrittenSymbols(const TCliOptions& options, qr::TQRCode& code) {
  if (!options.OutputFile || code.Count() > MaxSymbolsInOnePicture)
    return CheckModuleGrids(code);
  if (!code.DrawingStyle().IsPlain())
    return CheckStyledPicture(options, code);
  switch (options.OutputFormat) {
  case qr::TFileFormat::Bmp:
  case qr::TFileFormat::Png:
    return CheckPicture(code);
  case qr::TFileFormat::Pdf:
    return CheckPdf(options, code);
  default:
    return CheckModuleGrids(code);
  }
}

} // namespace qrcli
