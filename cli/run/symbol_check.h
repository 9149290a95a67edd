// --check: every symbol made is read back with zxing-cpp and compared with
// the piece it was made from: its bytes, its text where an ECI header names
// the character set, and its structured append data.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "graphics.h"
#include "styled_check.h"
#include "symbol_reader.h"
#include "symbol_set.h"
#include "terminal_drawing.h"

namespace qrcli {

// The most symbols one read of a picture finds.
inline constexpr int MaxSymbolsInOnePicture = 255;

// What a piece should read back as.
struct TExpectedSymbol {
  std::string Bytes;
  int SequenceIndex = -1; // 0-based position in a structured append series, else -1
  int SequenceSize = -1;  // symbols in the series, else -1
  int Parity = -1;        // the series' parity, else -1
  // The text a reader must decode, for data whose ECI header names its
  // character set (UTF-8); unmarked data leaves the reader to guess, so only
  // its bytes are compared.
  std::optional<std::string> Text;
};

// The pieces of the set's division.
std::vector<TExpectedSymbol> ExpectedSymbols(const TSymbolSet& symbols);

// Reads one symbol drawn from its module grid; nothing when zxing cannot.
std::vector<qrread::TReadSymbol> ReadModuleGrid(const TModuleGrid& grid);

// Reads every symbol zxing finds in a picture (at most 255).
std::vector<qrread::TReadSymbol> ReadPicture(const qr::TBitmap& picture);

// Empty when each expected symbol was read exactly once; otherwise what
// differs, e.g. "piece 2 of 3 was not read back".
std::string CompareSymbols(const std::vector<TExpectedSymbol>& expected,
                           std::vector<qrread::TReadSymbol> read);

// Builds every piece again and reads its module grid; damage, when given,
// changes each grid before it is read (for tests). The comparison's result.
std::string CheckModuleGrids(TSymbolSet& symbols,
                             const std::function<void(TModuleGrid&)>& damage = {});

// Reads the drawn picture, a bitmap. The comparison's result.
std::string CheckPicture(const TSymbolSet& symbols, const qr::TGraphic* picture);

// Reads what the options wrote: the drawn picture (as WritePicture returned
// it; none without a picture) for .bmp and .png, the
// .pdf file as poppler renders it (and, for more symbols than one picture
// read can find, the modules), else the module matrices that the PBM text,
// the netpbm file and the terminal show. The other vector files are drawn
// from the same modules, so those are read.
// Styled symbols, and symbols drawn in other colours than black on white
// into a picture, are read photographed too (CheckStyledPicture, whose
// counts figures gets when given). The comparison's result.
std::string CheckWrittenSymbols(const TCliOptions& options, TSymbolSet& symbols,
                                const qr::TGraphic* picture = nullptr,
                                TPhotoFigures* figures = nullptr);

} // namespace qrcli
