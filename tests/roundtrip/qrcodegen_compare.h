// Whole matrices held against qrcodegen's.
#pragma once

#include <string>

#include <qrcodegen/qrcodegen.hpp>

#include "qr_encoder.h"

namespace qrtest {

qrcodegen::QrCode::Ecc Ecc(int eclevel);

// Empty when the matrices agree, else the count and the first few differing modules.
std::string MatrixDifference(const qr::TQREncoder& ours, const qrcodegen::QrCode& theirs);

// qrcodegen's symbol of our data codewords, at our version, level and applied mask.
qrcodegen::QrCode SameCodewordsByQrcodegen(const qr::TQREncoder& ours);

} // namespace qrtest
