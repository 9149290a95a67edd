#include "symbol_reader.h"

#include "cli_errors.h"
#include "loaded_module.h"
#include "reader/reader_module.h"

namespace qrcli {
namespace {

// Loaded once, on the first read, and kept for the rest of the run.
qrmaker_read_grey_function ReaderEntry() {
  static const auto entry = reinterpret_cast<qrmaker_read_grey_function>(
      ModuleEntry(ReaderModuleName, ReaderEntryName, "symbol reader for --check"));
  return entry;
}

void Collect(void* context, const qrmaker_read_symbol* symbol) {
  auto& read = *static_cast<std::vector<TReadSymbol>*>(context);
  const auto* bytes = reinterpret_cast<const char*>(symbol->bytes);
  read.push_back({std::string(bytes, symbol->size), symbol->sequence_index, symbol->sequence_size,
                  symbol->sequence_id});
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
