// Room for the comments of the picture.
//
// The component writes a comment into the space above or below the symbol
// and lets it stick out of the cell when the space is too small, over the
// neighbouring cell or past the picture's edge. So where a comment is shown
// and the user gave no space on that side, the cell grows to hold it.
#pragma once

#include "cli_options.h"
#include "qrcode.h"

namespace qrcli {

// Sets SymbolSpaceUp/Down to the line height of the comments shown there,
// and, when the widest comment is wider than the symbol and neither
// --space-left nor --space-right was given, splits the difference between
// SymbolSpaceLeft and SymbolSpaceRight. Throws EInputError when the sheet
// grows larger than a picture may be, and when no font draws a comment. Call with painting paused,
// after the generation fixed Count and Version.
void MakeRoomForComments(qr::TQRCode& code, const TCliOptions& options);

} // namespace qrcli
