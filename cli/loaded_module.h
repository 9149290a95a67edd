// Modules that qrmaker-cli loads on first use (the symbol reader, the print
// module), from the folder QRMAKER_READER_FOLDER beside the program.
#pragma once

#include <string>

namespace qrcli {

// The address of entry in module, loaded once and kept for the rest of the
// run. Throws EInputError saying what could not be loaded for purpose.
void* ModuleEntry(const std::string& module, const char* entry, const std::string& purpose);

} // namespace qrcli
