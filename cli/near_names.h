// How near one name is to another, for suggesting the name a user may have
// meant (a label sheet, a batch column).
#pragma once

#include <cstddef>
#include <string_view>

namespace qrcli {

// Letters to change, add or drop to turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b);

} // namespace qrcli
