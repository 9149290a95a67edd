#include "loaded_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

#include "module_check.h"
#include "modules/svg_render_module.h"
#include "modules/zbar_module.h"
#include "print/print_module.h"
#include "program_folder.h"
#include "read_error.h"

namespace qrread {
namespace {

bool IsMissing(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

// The modules a Debian install may leave out, each in a package of its
// own that the programs recommend, and what a user gets from them.
struct TOptionalModule {
  const char* Name;
  const char* Package;
  const char* Gives;
};
constexpr TOptionalModule OptionalModules[] = {
    {ZbarModuleName, "qrmaker-zbar", "a second reader for photos"},
    {PrintModuleName, "qrmaker-print", ".pdf and .eps files, label sheets and printing"},
    {SvgModuleName, "qrmaker-svg", "SVG logos"},
};

// For a missing module of its own package: what installing it would give.
std::string InstallHint(const std::string& module, const std::string& path) {
  if (!IsMissing(path))
    return "";
  for (const TOptionalModule& optional : OptionalModules) {
    if (module == optional.Name) {
      return std::string("it is not installed; the package ") + optional.Package + " gives " +
             optional.Gives + " (" + path + ")";
    }
  }
  return "";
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
  if (handle == nullptr) {
    const std::string reason = dlerror();
    const std::string hint = InstallHint(module, path);
    throw EReadError("cannot load the " + purpose + ": " + (hint.empty() ? reason : hint));
  }
  void* symbol = dlsym(handle, entry);
  if (symbol == nullptr)
    throw EReadError("the " + purpose + " " + path + " has no " + entry);
  return symbol;
}

} // namespace qrread
