/*
 * Gathers the bytes of each symbol zbar reports through a callback into one vector.
 */
#include "zbar_data.h"

#include "loaded_module.h"
#include "modules/zbar_module.h"

namespace qrread {
namespace {

// Loaded once, on the first use that succeeds.
qrmaker_zbar_read_data_function ZbarDataEntry() {
  static const auto entry = reinterpret_cast<qrmaker_zbar_read_data_function>(
      ModuleEntry(ZbarModuleName, ZbarDataEntryName, "second symbol reader"));
  return entry;
}

void Collect(void* context, const unsigned char* bytes, unsigned size) {
  // Built from pointer and size, so zero bytes inside the data are kept.
  static_cast<std::vector<std::string>*>(context)->emplace_back(
      reinterpret_cast<const char*>(bytes), size);
}

} // namespace

std::optional<std::vector<std::string>> ZbarSymbolData(const TGreyPicture& picture) {
  const qrmaker_zbar_read_data_function entry = ZbarDataEntry();
  std::vector<std::string> read;
  // A failed read drops anything already collected; an empty vector means it succeeded without
  // symbols.
  if (entry(picture.Pixels.data(), picture.Width, picture.Height, Collect, &read) != 0)
    return std::nullopt;
  return read;
}

} // namespace qrread
