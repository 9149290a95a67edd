// A shared object checked before it is loaded: the dynamic loader maps a
// file cut short (a broken copy, a full disk during an install) and the
// program dies of SIGBUS on its first touch of the missing pages.
#pragma once

#include <string>

namespace qrread {

// Empty when the file at path is a 64-bit ELF object whose headers and
// segments all lie inside it; otherwise what is wrong with it.
std::string ModuleDamage(const std::string& path);

} // namespace qrread
