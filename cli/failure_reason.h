// Says which piece the last generation could not make, and why.
#pragma once

#include <string>

#include "qrcode.h"

namespace qrcli {

// For a generation that stopped: "piece 2 of 3 does not fit version 1-L
// (40 bytes)" or "piece 1 of 1 cannot be written in numeric mode (...)".
// versionSearched: every version was tried, so the message names the largest.
std::string DescribeFailure(const qr::TQRCode& code, bool versionSearched);

} // namespace qrcli
