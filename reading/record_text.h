// The data of a record as UTF-8 text, for a terminal, --text and the
// window's pasted and dropped pictures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "series_assembly.h"

namespace qrread {

// Bytes that no ECI header marks, read as phones read them: valid UTF-8
// that is not plain ASCII is UTF-8 (most makers write UTF-8 without a
// header), anything else is Shift_JIS, the character set a symbol has by
// default. Empty when the bytes are neither.
std::optional<std::string> UnmarkedText(std::string_view bytes);

// With an ECI header, the text as the reader decoded it by the character set
// the header names. Without one, UnmarkedText of the bytes, decoded joined,
// so that a character split between two pieces of a series comes out whole;
// bytes that are neither UTF-8 nor Shift_JIS give the reader's own guess.
std::string RecordText(const TRecord& record);

} // namespace qrread
