#include "loaded_module.h"

#include <dlfcn.h>

#include "cli_errors.h"
#include "program_folder.h"

namespace qrcli {

void* ModuleEntry(const std::string& module, const char* entry, const std::string& purpose) {
  const std::string path = ProgramFolder() + "/" + QRMAKER_READER_FOLDER + "/" + module;
  // dlopen counts the loads of one path; the handle is never closed.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    throw EInputError("cannot load the " + purpose + ": " + dlerror());
  void* symbol = dlsym(handle, entry);
  if (symbol == nullptr)
    throw EInputError("the " + purpose + " " + path + " has no " + entry);
  return symbol;
}

} // namespace qrcli
