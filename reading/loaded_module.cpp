#include "loaded_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

#include "module_check.h"
#include "program_folder.h"
#include "read_error.h"

namespace qrread {
namespace {

bool IsMissing(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

} // namespace

void* ModuleEntry(const std::string& module, const char* entry, const std::string& purpose) {
  const std::string path = ProgramFolder() + "/" + QRMAKER_READER_FOLDER + "/" + module;
  // The loader maps a file cut short and the program would die of SIGBUS on
  // its first touch of the missing pages: such a file is refused first.
  if (const std::string damage = ModuleDamage(path); !damage.empty() && !IsMissing(path))
    throw EReadError("reader module damaged: " + path + " (" + damage + ")");
  // dlopen counts the loads of one path; the handle is never closed.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    throw EReadError("cannot load the " + purpose + ": " + dlerror());
  void* symbol = dlsym(handle, entry);
  if (symbol == nullptr)
    throw EReadError("the " + purpose + " " + path + " has no " + entry);
  return symbol;
}

} // namespace qrread
