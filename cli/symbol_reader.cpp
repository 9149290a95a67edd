#include "symbol_reader.h"

#include <dlfcn.h>

#include "cli_errors.h"
#include "program_folder.h"
#include "reader/reader_module.h"

namespace qrcli {
namespace {

// Loaded once, on the first read, and kept for the rest of the run.
qrmaker_read_grey_function ReaderEntry() {
  static const qrmaker_read_grey_function entry = [] {
    const std::string path = ProgramFolder() + "/" + QRMAKER_READER_FOLDER + "/" + ReaderModuleName;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
      throw EInputError(std::string("cannot load the symbol reader for --check: ") + dlerror());
    void* symbol = dlsym(module, ReaderEntryName);
    if (symbol == nullptr)
      throw EInputError("the symbol reader " + path + " has no " + ReaderEntryName);
    return reinterpret_cast<qrmaker_read_grey_function>(symbol);
  }();
  return entry;
}

void Collect(void* context, const qrmaker_read_symbol* symbol) {
  auto& read = *static_cast<std::vector<TReadSymbol>*>(context);
  const auto* bytes = reinterpret_cast<const char*>(symbol->bytes);
  read.push_back({std::string(bytes, symbol->size), symbol->sequence_index, symbol->sequence_size,
                  symbol->sequence_id, symbol->text, symbol->has_eci != 0});
}

} // namespace

std::vector<TReadSymbol> ReadGrey(const std::vector<std::uint8_t>& grey, int width, int height,
                                  bool pure, int maxSymbols) {
  std::vector<TReadSymbol> read;
  if (ReaderEntry()(grey.data(), width, height, pure ? 1 : 0, maxSymbols, Collect, &read) != 0)
    throw EInputError("the symbol reader failed on a picture of " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels");
  return read;
}

} // namespace qrcli
