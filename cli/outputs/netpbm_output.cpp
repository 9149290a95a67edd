/*
 * Writes the symbols of a set as images in one netpbm file. The total size is checked before
 * anything is drawn, because all scaled images are held in memory until a single call writes them.
 */
#include "netpbm_output.h"

#include <stdexcept>
#include <vector>

#include "cli_errors.h"
#include "cli_limits.h"
#include "netpbm_file.h"
#include "terminal_drawing.h"

namespace qrcli {
namespace {

// The module grid at pxmag pixels per module.
qr::TBilevelImage Scaled(const TModuleGrid& grid, int pxmag) {
  // Each module becomes a square of pxmag by pxmag pixels: 29 modules at 4 give a side of 116, and
  // pixel 9 falls in module 9 / 4 = 2.
  const int side = int(grid.size()) * pxmag;
  qr::TBilevelImage image{side, side, std::vector<std::uint8_t>(std::size_t(side) * side, 0)};
  for (int y = 0; y < side; ++y) {
    const std::vector<bool>& row = grid[std::size_t(y / pxmag)];
    for (int x = 0; x < side; ++x)
      image.Black[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
          row[std::size_t(x / pxmag)];
  }
  return image;
}

} // namespace

void WriteNetpbmSymbols(TSymbolSet& symbols, const TCliOptions& options) {
  // Held in 64 bits so that the product of both sides and the count is not computed in int.
  const std::int64_t side = symbols.SymbolWidth();
  if (side * side * symbols.Count() > MaxPicturePixels) {
    throw EInputError("the netpbm file would hold " + std::to_string(symbols.Count()) +
                      " images of " + std::to_string(side) + " x " + std::to_string(side) +
                      " pixels, more than " + std::to_string(MaxPicturePixels) +
                      " pixels; use a smaller --pxmag");
  }
  std::vector<qr::TBilevelImage> images;
  symbols.ForEachSymbol([&](std::int32_t, const qr::TModuleSource& modules) {
    images.push_back(Scaled(SymbolGrid(modules), symbols.Job.Sheet.Layout.Pxmag));
    return true;
  });
  const std::string comment = "QR Code, " + std::to_string(images.size()) + " of " +
                              std::to_string(symbols.Count()) + " symbols, made by qrmaker-cli";
  // Any failure to write is passed on as EInputError with its message kept.
  try {
    qr::WriteNetpbmFile(images, comment, *options.OutputFile);
  } catch (const std::exception& e) {
    throw EInputError(e.what());
  }
}

} // namespace qrcli
