// Where the running program lies, for the helper program and module
// installed beside it.
#pragma once

#include <string>

namespace qrread {

// The folder of the running program, from the kernel's link to it; "." when
// the link cannot be read.
std::string ProgramFolder();

} // namespace qrread
