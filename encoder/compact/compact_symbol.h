// Micro QR and rMQR as one call: data and choices in, a finished symbol out.
//
//   qr::TCompactOptions o;
//   o.Symbology = qr::TSymbology::Micro;
//   const qr::TCompactSymbol s = qr::EncodeCompact(bytes, o);
//   for (int row = 0; row < s.Height(); ++row)
//     for (int col = 0; col < s.Width(); ++col)
//       draw(col, row, s.IsDark(row, col));
//
// The work buffers are one encoder per thread; a call allocates only the
// modules it returns. Bad options and data no symbol holds are thrown as
// EEncodeError (qr_symbol.h) with the reason.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qr_symbol.h"

namespace qr {

enum class TSymbology : std::uint8_t { Qr, Micro, Rmqr };

struct TCompactOptions {
  TSymbology Symbology = TSymbology::Micro;
  // Micro QR 1..4 (M1..M4); rMQR 1..32 (R7x43 .. R17x139, by height then
  // width); 0 the smallest that holds the data: for rMQR the least area, or
  // with Height the narrowest of that height.
  int Version = 0;
  int Height = 0;         // rMQR: 7, 9, ..., 17; 0 any
  int Eclevel = EclevelL; // Micro QR L (M1: error detection), M, Q; rMQR M or H
  int SegmentMode = -1;   // a mode index; -1 the fewest-bits division
  int Mask = -1;          // Micro QR 0..3, -1 the best; rMQR has one
  int Eci = -1;           // rMQR: an ECI designator written first; Micro QR has none
  bool Kanji = true;      // Shift_JIS two-byte characters may be written in Kanji mode
};

class TCompactSymbol {
public:
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The module in a row and column (0 at the top left); true is dark.
  // Outside the symbol the quiet zone is light.
  bool IsDark(int row, int col) const {
    return col >= 0 && row >= 0 && col < FWidth && row < FHeight &&
           FModules[std::size_t(row) * std::size_t(FWidth) + std::size_t(col)];
  }
  TSymbology Symbology() const { return FSymbology; }
  int Version() const { return FVersion; }
  int Eclevel() const { return FEclevel; }
  int Mask() const { return FMask; } // rMQR: always 0, its one mask
  // "M2-L", "M1" (error detection only), "R7x43-M".
  std::string Name() const;
  // Modules of light margin the symbology asks for round the symbol.
  int QuietZone() const { return 2; }

private:
  friend class TCompactMaker;
  TSymbology FSymbology = TSymbology::Micro;
  int FWidth = 0, FHeight = 0, FVersion = 0, FEclevel = 0, FMask = 0;
  std::vector<bool> FModules; // row by row
};

TCompactSymbol EncodeCompact(std::span<const std::uint8_t> data, const TCompactOptions& options);

struct TCompactSize {
  int Width = 0;
  int Height = 0;
};
// The modules of a size: version 1..4 of Micro QR, 1..32 of rMQR.
TCompactSize CompactSize(TSymbology symbology, int version);

// "M1".."M4" or "R7x43".."R17x139" (case as written).
std::string CompactVersionName(TSymbology symbology, int version);
// The version a name gives ("m3", "R11x27", "r11X27"); nothing for others.
std::optional<int> ParseCompactVersion(TSymbology symbology, std::string_view name);

} // namespace qr
