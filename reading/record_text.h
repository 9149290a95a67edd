// The data of a record as UTF-8 text, for a terminal and --text.
#pragma once

#include <string>

#include "series_assembly.h"

namespace qrread {

// With an ECI header, the text as the reader decoded it by the character set
// the header names. Without one the bytes are Shift_JIS, the character set a
// symbol has by default, decoded joined, so that a character split between
// two pieces of a series comes out whole; bytes that are no Shift_JIS give
// the reader's own guess.
std::string RecordText(const TRecord& record);

} // namespace qrread
