// The symbols of a command line, made as a run makes them, for tests of the
// outputs and checks that take them.
#pragma once

#include <string>
#include <vector>

#include "symbol_set.h"

namespace qrclitest {

// The options parsed, their job and TEXT's data, and the symbols generated;
// throws std::runtime_error when they are not made.
qrcli::TSymbolSet MadeSymbols(const std::vector<std::string>& args);

} // namespace qrclitest
