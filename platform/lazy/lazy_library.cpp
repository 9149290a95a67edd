/*
 * Opens a shared library on the first lookup and finds functions in it by name, holding one mutex
 * throughout so that concurrent first calls open it once.
 */
#include "lazy_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace qr::lazy {

void* TLazyLibrary::Function(const char* name) {
  const std::lock_guard lock(FOpening);
  if (FHandle == nullptr) {
    // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails at opening
    // and not in a later call.
    FHandle = dlopen(FSoname, RTLD_NOW | RTLD_LOCAL);
    if (FHandle == nullptr)
      throw std::runtime_error(std::string("cannot load ") + FSoname + ": " + dlerror());
  }
  void* function = dlsym(FHandle, name);
  if (function == nullptr)
    throw std::runtime_error(std::string(FSoname) + " has no " + name);
  return function;
}

} // namespace qr::lazy
