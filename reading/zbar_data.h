// zbar as a reader of its own: the data of each symbol it decodes, for a
// check that asks two independent readers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grey_picture.h"

namespace qrread {

// The data bytes of each symbol zbar decodes in the picture (a series'
// pieces one by one, their bytes as zbar gives them); none when the read
// failed. Throws EReadError when the module cannot be loaded.
std::optional<std::vector<std::string>> ZbarSymbolData(const TGreyPicture& picture);

} // namespace qrread
