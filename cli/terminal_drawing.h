// Drawing symbols as text, so that they can be scanned from a terminal.
#pragma once

#include <ostream>
#include <vector>

#include "pbm_symbols.h"

namespace qrcli {

// Two module rows per line in Unicode half blocks, dark in the terminal's
// text colour; a blank line between symbols.
void DrawInTerminal(std::ostream& out, const std::vector<TModuleGrid>& symbols);

} // namespace qrcli
