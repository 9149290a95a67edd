// What qrmaker-cli refuses before it starts work that could not succeed or
// would take unbounded time or memory.
#pragma once

#include <cstdint>

#include "label_fit.h"
#include "qr_encoder.h"

namespace qrcli {

// No more data than 1024 symbols of the largest piece can carry.
inline constexpr std::int64_t MaxDataBytes = std::int64_t(qr::MaxCount) * qr::MaxPieceBytes;

// An escape "~hh~" spends four characters on one byte, so escaped input may
// be up to four times as long as the data it gives.
inline constexpr std::int64_t MaxEscapedInputBytes = 4 * MaxDataBytes + 4;

// The largest picture written: 400 MB of pixels at 32 bits.
inline constexpr std::int64_t MaxPicturePixels = 100'000'000;

// A bitmap is held whole in memory at 32 bits a pixel, with what the
// program needs besides it: no bitmap's pixels and copies take more than
// 380 MB, so that writing one stays below 400 MB.
inline constexpr std::int64_t MaxBitmapPixels = 95'000'000;

// The resolutions and module sizes on paper --dpi and --module-mm take.
inline constexpr int MinDpi = 10;
inline constexpr int MaxDpi = 10000;
inline constexpr double MinModuleMm = qrlayout::MinModuleMm;
inline constexpr double MaxModuleMm = 100;

// The comment font's em height in pixels: --font-size points at --dpi.
inline constexpr int MaxFontPixels = 4000;

// A picture's module when no size is given: PictureModulePixels at
// PictureModuleDpi, the same size on paper at another resolution.
inline constexpr int PictureModulePixels = 4;
inline constexpr int PictureModuleDpi = 96;

// Styled symbols and logos: pixels per module when --pxmag is not given
// (a logo and round shapes need room), the logo's default margin in modules
// and largest default width in percent, and the largest logo picture read.
inline constexpr int StyledPxmag = 8;
inline constexpr int DefaultLogoMargin = 1;
inline constexpr int DefaultLogoPercent = 25;
inline constexpr std::int64_t MaxLogoPixels = 16'000'000;

} // namespace qrcli
