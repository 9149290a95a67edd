// qrmaker: QR Code Model 2 symbols from C++, in one include.
//
//   #include <qrmaker/qrmaker.h>
//   const qr::TSymbol symbol = qr::EncodeText("Hello, world", qr::EclevelM);
//   symbol.Side();          // modules on a side
//   symbol.IsDark(row, col); // true where the module is dark
//
// Link qrmaker::encoder (CMake) or `pkg-config --libs qrmaker`.
//
//   qr::EncodeText    a UTF-8 text at a level: ASCII as it is, other text
//                     after the ECI header of UTF-8
//   qr::EncodeBytes   bytes with qr::TSymbolOptions: version or the smallest,
//                     level, one mode or the fewest bits, mask or the lowest
//                     penalty, ECI
//   qr::EncodeSeries  bytes divided over a structured append series, or over
//                     independent symbols
//   qr::TSymbol       an immutable symbol: side, modules, version, level,
//                     mask, place in its series
//   qr::EEncodeError  what every call throws, with the reason
//   qr::FitLogo       whether a logo of a share of the width, cleared from
//                     the middle of a version and level, leaves every
//                     Reed-Solomon block half of what it corrects
//                     (qr::ChooseLogoSymbol finds the smallest symbol that takes it)
//
// The picture component (TQRCode, sheets with comments drawn into bitmaps
// and files) has its own headers: qrcode.h with memory_graphics_factory.h
// and png_file.h of qrmaker::platform.
#pragma once

#include "logo_fit.h"  // IWYU pragma: export
#include "qr_symbol.h" // IWYU pragma: export
