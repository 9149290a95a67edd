// Whole matrices held against qrcodegen's.
#pragma once

#include <string>

#include <qrcodegen/qrcodegen.hpp>

#include "encoder_probe.h"

namespace qrtest {

qrcodegen::QrCode::Ecc Ecc(int eclevel);

// Empty when the matrices agree, else the count and the first few differing modules.
std::string MatrixDifference(const qr::TEncoderProbe& ours, const qrcodegen::QrCode& theirs);

// qrcodegen's symbol of our data codewords, at our version, level and applied mask.
qrcodegen::QrCode SameCodewordsByQrcodegen(const qr::TEncoderProbe& ours);

} // namespace qrtest
