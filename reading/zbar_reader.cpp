#include "zbar_reader.h"

#include <algorithm>
#include <string>

#include "loaded_module.h"
#include "modules/zbar_module.h"
#include "read_error.h"

namespace qrread {
namespace {

// Why the module could not be loaded; set once, before the entry is known.
std::string& LoadProblem() {
  static std::string problem;
  return problem;
}

// Loaded once, on the first use; null for the rest of the run when it
// cannot be.
qrmaker_zbar_read_grey_function ZbarEntry() {
  static const auto entry = []() -> qrmaker_zbar_read_grey_function {
    try {
      return reinterpret_cast<qrmaker_zbar_read_grey_function>(
          ModuleEntry(ZbarModuleName, ZbarEntryName, "second symbol reader"));
    } catch (const EReadError& e) {
      LoadProblem() = e.what();
      return nullptr;
    }
  }();
  return entry;
}

void Collect(void* context, const int* corners) {
  auto& read = *static_cast<std::vector<std::array<int, 8>>*>(context);
  std::copy(corners, corners + 8, read.emplace_back().begin());
}

} // namespace

std::optional<std::vector<std::array<int, 8>>> ZbarSymbolCorners(const TGreyPicture& picture) {
  const qrmaker_zbar_read_grey_function entry = ZbarEntry();
  if (entry == nullptr)
    return std::nullopt;
  std::vector<std::array<int, 8>> read;
  if (entry(picture.Pixels.data(), picture.Width, picture.Height, Collect, &read) != 0)
    return std::nullopt;
  return read;
}

bool SecondReaderMissing() {
  return LoadProblem().find("not installed") != std::string::npos;
}

} // namespace qrread
