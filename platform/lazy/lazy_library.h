// Shared libraries loaded on the first call into them.
//
// A program that lists a library as needed pays for mapping and relocating
// it at every start, drawing or not. Linked with the entry points in this
// folder instead of the libraries, a program loads FreeType, fontconfig and
// libpng when it first measures a text or writes a PNG. Each entry point has
// the signature of the library's own header (the compiler checks it) and
// hands the call on to the library's function.
#pragma once

#include <mutex>

namespace qr::lazy {

// A library named by its soname, opened on the first lookup.
class TLazyLibrary {
public:
  explicit constexpr TLazyLibrary(const char* soname) : FSoname(soname) {}
  // The address of function name; throws std::runtime_error when the
  // library or the function cannot be found. Safe from any thread.
  void* Function(const char* name);

private:
  const char* FSoname;
  std::mutex FOpening;
  void* FHandle = nullptr;
};

template <typename F> struct TResultOf;
template <typename R, typename... A> struct TResultOf<R(A...)> { using Type = R; };

} // namespace qr::lazy

// Defines the entry point name with the parameters params, which calls the
// library's name with args. The address is looked up once.
#define QRMAKER_LAZY_ENTRY(library, name, params, args)                                            \
  extern "C" qr::lazy::TResultOf<decltype(name)>::Type name params {                               \
    static const auto real = reinterpret_cast<decltype(&name)>((library).Function(#name));         \
    return real args;                                                                              \
  }
