// Says which piece the last generation could not make, and why.
#pragma once

#include <optional>
#include <string>

#include "data_input.h"
#include "qr_encoder.h"
#include "symbol_set.h"

namespace qrcli {

// For a generation that stopped: "piece 2 of 3 does not fit version 3-H
// (40 bytes); fits 5-H, or 3-M" or "piece 1 of 1 cannot be written in
// numeric mode (byte 3 of the piece is 0x61 'a')".
// versionSearched: every version was tried, so the message names the largest
// and suggests no larger one. Trying the alternatives changes no setting.
// For a payload (data.LongestField), no symbol holding it is told as the
// field to shorten and by about how much, never as more symbols, which
// phones do not join into one payload.
std::string DescribeFailure(TSymbolSet& symbols, bool versionSearched, const TSymbolData& data);

// What would hold every piece: "; fits 5-H, or 3-M, or 3-H with --emode
// optimal", or what to do when no single symbol can.
std::string FitAdvice(qr::TQREncoder& encoder, bool versionSearched,
                      const TSymbolData* data = nullptr);

} // namespace qrcli
