// The second symbol reader (zbar), in a module of its own loaded on first
// use. It is a help, not a need: without the module, reading goes on with
// the first reader alone.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "grey_picture.h"

namespace qrread {

// x and y of the four corners, in order round it, of each symbol zbar
// decodes in the picture; none when the module (or zbar itself) cannot be
// loaded, or the read failed.
std::optional<std::vector<std::array<int, 8>>> ZbarSymbolCorners(const TGreyPicture& picture);

// Whether the second reader was wanted during this run and is not installed
// (its module missing, not damaged). Asked once the reading is done.
bool SecondReaderMissing();

} // namespace qrread
