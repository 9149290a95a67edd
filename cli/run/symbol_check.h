// --check: every symbol made is read back with zxing-cpp and compared with
// the piece it was made from: its bytes, its text where an ECI header names
// the character set, and its structured append data.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "qrcode.h"
#include "symbol_reader.h"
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

// The pieces of the component's last division.
std::vector<TExpectedSymbol> ExpectedSymbols(const qr::TQRCode& code);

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
std::string CheckModuleGrids(qr::TQRCode& code,
                             const std::function<void(TModuleGrid&)>& damage = {});

// Reads the component's drawn picture. The comparison's result.
std::string CheckPicture(const qr::TQRCode& code);

// Reads what the options wrote: the drawn picture for .bmp and .png, the
// .pdf file as poppler renders it (and, for more symbols than one picture
// read can find, the modules), else the module matrices that the PBM text,
// the netpbm file and the terminal show. The other vector files are drawn
// from the same modules, so those are read.
// The comparison's result.
std::string CheckWrittenSymbols(const TCliOptions& options, qr::TQRCode& code);

} // namespace qrcli
