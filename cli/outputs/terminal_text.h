// Text from outside (decoded symbols, template files) shown on a terminal:
// its control characters escaped, so that the terminal shows them instead
// of obeying them (colour, title, clipboard or cursor sequences).
#pragma once

#include <string>
#include <string_view>

namespace qrcli {

// text with every control character written as a backslash escape, as
// coreutils quote file names: \a \b \t \n \v \f \r by letter, the others
// (ESC, DEL, the C1 controls U+0080 to U+009F) and bytes that are not UTF-8
// as three octal digits of each byte ("\033"). With keepLines, line ends and
// tabs stay as they are: they only move the cursor.
std::string EscapedControls(std::string_view text, bool keepLines = false);

} // namespace qrcli
