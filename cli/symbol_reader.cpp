/*
 * Loads the reader module from a folder beside the program on first use, looks up its entry points
 * by name and calls them through C function pointers. Results come back through callbacks that
 * copy them into the caller's vector or picture, handed over as an untyped context pointer.
 * Failures to load, to find an entry or to read are thrown as EInputError.
 */
#include "symbol_reader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

#include "cli_errors.h"
#include "module_check.h"
#include "program_folder.h"
#include "reader/reader_module.h"

namespace qrcli {
namespace {

bool IsMissing(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

// Loaded once, on the first use, and kept for the rest of the run.
void* ReaderModule() {
  // If the initialiser throws, the static stays uninitialised and the next call tries again. The
  // handle is never closed, so the function pointers taken from it stay valid.
  static void* const module = [] {
    const std::string path = ProgramFolder() + "/" + QRMAKER_READER_FOLDER + "/" + ReaderModuleName;
    // A missing file is not called damaged; it goes on to dlopen, whose own message then says what
    // is wrong.
    if (const std::string damage = ModuleDamage(path); !damage.empty() && !IsMissing(path))
      throw EInputError("reader module damaged: " + path + " (" + damage + ")");
    // RTLD_NOW makes unresolved functions fail here rather than in the middle of a read;
    // RTLD_LOCAL keeps the module's names from being used by libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
      throw EInputError(std::string("cannot load the symbol reader: ") + dlerror());
    return handle;
  }();
  return module;
}

template <typename Function> Function Entry(const char* name) {
  void* symbol = dlsym(ReaderModule(), name);
  if (symbol == nullptr)
    throw EInputError(std::string("the symbol reader module has no ") + name);
  return reinterpret_cast<Function>(symbol);
}

qrmaker_read_grey_function ReaderEntry() {
  static const auto entry = Entry<qrmaker_read_grey_function>(ReaderEntryName);
  return entry;
}

// The context must be the vector that ReadGrey passes. The bytes are copied by size, so zero bytes
// in the data survive.
void Collect(void* context, const qrmaker_read_symbol* symbol) {
  auto& read = *static_cast<std::vector<TReadSymbol>*>(context);
  const auto* bytes = reinterpret_cast<const char*>(symbol->bytes);
  read.push_back({std::string(bytes, symbol->size), symbol->sequence_index, symbol->sequence_size,
                  symbol->sequence_id, symbol->text, symbol->has_eci != 0, symbol->ec_level});
}

} // namespace

std::vector<TReadSymbol> ReadGrey(const std::vector<std::uint8_t>& grey, int width, int height,
                                  bool pure, int maxSymbols) {
  std::vector<TReadSymbol> read;
  // The vector's length is not passed on, so width and height must match it. A non-zero result is
  // a failure; finding no symbol with a zero result just gives an empty list.
  if (ReaderEntry()(grey.data(), width, height, pure ? 1 : 0, maxSymbols, Collect, &read) != 0)
    throw EInputError("the symbol reader failed on a picture of " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels");
  return read;
}

TGreyPicture DecodeJpeg(std::span<const std::uint8_t> bytes) {
  static const auto decode = Entry<qrmaker_decode_jpeg_function>(JpegEntryName);
  TGreyPicture picture;
  // Captures nothing, so that it converts to a plain function pointer; the picture is reached
  // through context instead.
  const auto keep = [](void* context, const unsigned char* grey, int width, int height) {
    auto& p = *static_cast<TGreyPicture*>(context);
    // Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    p = {width, height, std::vector<std::uint8_t>(grey, grey + std::size_t(width) * height)};
  };
  if (decode(bytes.data(), bytes.size(), MaxReadPixels, keep, &picture) != 0)
    throw EInputError("not a JPEG picture that can be decoded, or larger than " +
                      std::to_string(MaxReadPixels) + " pixels");
  return picture;
}

} // namespace qrcli
