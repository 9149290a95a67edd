// The text a comment shows on piece k of a series: the one rule for
// numbering comments, used by the drawing and by callers that measure them.
#pragma once

#include <cstdint>
#include <string>

#include "sheet_layout.h"

namespace qr {

// With more than one piece, nbrHead gives "k comment", nbrTail "comment k",
// and every numbering but nbrNone turns an empty comment into "k". A single
// piece, nbrNone or an unknown value leave the comment as it is.
std::string NumberedComment(TNumbering numbering, std::int32_t count, std::int32_t k,
                            const std::string& comment);

} // namespace qr
