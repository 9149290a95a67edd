// Says which piece the last generation could not make, and why.
#pragma once

#include <string>
#include <string_view>

#include "qrcode.h"

namespace qrcli {

// 1-based position of the first byte (or two-byte character) of piece that
// the fixed encoding mode (a TModeIndex) cannot write; 0 when it can write them all.
int FirstUnwritableByte(std::string_view piece, int mode);

// For a generation that stopped: "piece 2 of 3 does not fit version 1-L
// (40 bytes)" or "piece 1 of 1 cannot be written in numeric mode (...)".
// versionSearched: every version was tried, so the message names the largest.
std::string DescribeFailure(const qr::TQRCode& code, bool versionSearched);

} // namespace qrcli
