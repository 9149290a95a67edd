// Text from the command line in the forms the symbols and pictures take:
// Shift_JIS, or UTF-8 checked to be UTF-8. Shared by the options (comments,
// the font name) and the run (TEXT, batch lines).
#pragma once

#include <string>

namespace qrcli {

// UTF-8 from the command line as Shift_JIS. Throws EInputError naming what
// (e.g. "TEXT"), the character and its position when a character has no
// Shift_JIS form or the bytes are not UTF-8.
std::string ToShiftJis(const std::string& utf8, const std::string& what);

// Like ToShiftJis for text that is drawn (comments, the font name): a
// character may take the code of its look-alike (see
// qr::Utf8ToShiftJisForDrawing).
std::string DrawnTextToShiftJis(const std::string& utf8, const std::string& what);

// utf8 itself, once it is known to be UTF-8; EInputError naming what otherwise.
std::string CheckedUtf8(const std::string& utf8, const std::string& what);

} // namespace qrcli
