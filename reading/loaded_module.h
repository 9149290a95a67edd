// Modules the programs load on first use (the symbol reader, the print
// module), from the folder QRMAKER_READER_FOLDER beside the program.
#pragma once

#include <string>

namespace qrread {

// The address of entry in module, loaded once and kept for the rest of the
// run. Throws EReadError saying what could not be loaded for purpose.
void* ModuleEntry(const std::string& module, const char* entry, const std::string& purpose);

} // namespace qrread
