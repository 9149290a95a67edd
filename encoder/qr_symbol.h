// The encoder as one call: data and choices in, a finished symbol out.
//
//   const qr::TSymbol symbol = qr::EncodeText("Hello, world", qr::EclevelM);
//   for (int row = 0; row < symbol.Side(); ++row)
//     for (int col = 0; col < symbol.Side(); ++col)
//       draw(col, row, symbol.IsDark(row, col));
//
// A symbol is a value: it owns its modules and never changes. The work
// buffers are one encoder per thread, made on the thread's first call, so a
// call allocates only the modules it returns. Bad options and data that no
// symbol can hold are thrown as EEncodeError with the reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "encode_error.h"

namespace qr {

// Error correction levels: about 7, 15, 25 and 30 % of the codewords
// restored. A level is its own type, so that a number is never taken for
// one by mistake (EncodeText(s, 7) does not compile); it converts to its
// number, 0..3, where one is wanted.
enum TEclevel : std::uint8_t { EclevelL, EclevelM, EclevelQ, EclevelH };

// The modules of the light quiet zone readers need round a symbol.
inline constexpr int QuietZoneModules = 4;

struct TSymbolOptions {
  int Version = 0; // 1..40; 0 the smallest that holds the data
  TEclevel Eclevel = EclevelL;
  int SegmentMode = -1; // 0 numeric, 1 alphanumeric, 2 byte, 3 Kanji; -1 mixed with the fewest bits
  int Mask = -1;        // 0..7; -1 the pattern with the lowest penalty
  int Eci = -1;         // the ECI designator written before the data (26 UTF-8); -1 none
};

// One finished symbol.
class TSymbol {
public:
  // Modules on a side: 17 + 4 x version.
  int Side() const { return FSide; }
  // The module in a row and column (0 at the top left), in the order the
  // encoder's matrix takes them; true is dark. Outside the symbol the quiet
  // zone is light.
  bool IsDark(int row, int col) const {
    return col >= 0 && row >= 0 && col < FSide && row < FSide &&
           ((FColumns[std::size_t(col) * ColumnWords + std::size_t(row >> 6)] >> (row & 63)) & 1);
  }
  int Version() const { return FVersion; }
  TEclevel Eclevel() const { return FEclevel; }
  int Mask() const { return FMask; }
  // Place in a structured append series (0-based) and the series' size and
  // parity; -1 for a symbol that stands alone.
  int SequenceIndex() const { return FSequenceIndex; }
  int SequenceSize() const { return FSequenceSize; }
  int Parity() const { return FParity; }

private:
  friend class TSymbolMaker;
  int FSide = 0, FVersion = 0;
  TEclevel FEclevel = EclevelL;
  int FMask = 0;
  int FSequenceIndex = -1, FSequenceSize = -1, FParity = -1;
  // Column by column, ColumnWords words a column (as the encoder holds
  // them, so that they are copied in one piece); bit r of a column is row r,
  // 1 dark, and the bits past the side are 0.
  static constexpr std::size_t ColumnWords = 4;
  std::vector<std::uint64_t> FColumns;
};

// The symbol of data bytes: from a span of bytes, or from the bytes of a
// string (std::string and string literals too), taken as they are.
TSymbol EncodeBytes(std::span<const std::uint8_t> data, const TSymbolOptions& options = {});
TSymbol EncodeBytes(std::string_view data, const TSymbolOptions& options = {});

// The symbol of a UTF-8 text: ASCII as it is, any other text after the ECI
// header of UTF-8 (26). Throws EEncodeError for bytes that are not UTF-8.
TSymbol EncodeText(std::string_view utf8, TEclevel eclevel = EclevelL);

// The data divided over count symbols (2..1024) in one version (the
// smallest that holds every piece, unless options give one): a structured
// append series (2..16 symbols) that a reader joins again, or independent
// symbols. The ECI header, when given, starts every symbol of a series, and
// data under the ECI of UTF-8 (26) is divided between its characters.
std::vector<TSymbol> EncodeSeries(std::span<const std::uint8_t> data, int count,
                                  const TSymbolOptions& options = {}, bool structuredAppend = true);
std::vector<TSymbol> EncodeSeries(std::string_view data, int count,
                                  const TSymbolOptions& options = {}, bool structuredAppend = true);

} // namespace qr
