// The --info lines of a payload: what a phone does with the text.
#pragma once

#include <ostream>
#include <string_view>

namespace qrcli {

// For a UTF-8 text that is a payload, "Payload=<kind>" and one
// "Payload.<field>=<value>" line per field, a value's backslashes and line
// ends written \\, \r and \n; nothing for any other text.
void WritePayloadInfo(std::ostream& out, std::string_view text);

} // namespace qrcli
