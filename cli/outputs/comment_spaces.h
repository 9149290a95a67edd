// Room for the comments of the picture.
//
// A cell's comment is written into the space above or below the symbol
// and lets it stick out of the cell when the space is too small, over the
// neighbouring cell or past the picture's edge. So where a comment is shown
// and the user gave no space on that side, the cell grows to hold it.
#pragma once

#include "cli_options.h"
#include "graphics.h"
#include "symbol_set.h"

namespace qrcli {

// Sets the job's SpaceUp/Down to the line height of the comments shown
// there, and, when the widest comment is wider than the symbol and neither
// --space-left nor --space-right was given, splits the difference between
// SpaceLeft and SpaceRight. The comments are measured on a bitmap of
// graphics. Throws EInputError when the sheet grows larger than a picture
// may be, and when no font draws a comment. Call after the generation fixed
// Count and Version.
void MakeRoomForComments(TSymbolSet& symbols, const TCliOptions& options,
                         qr::TGraphicsFactory& graphics);

} // namespace qrcli
