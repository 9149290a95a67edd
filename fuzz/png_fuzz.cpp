// The PNG reader on any bytes: a bitmap or a std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto bitmap = qr::DecodePng({data, size});
    if (bitmap->Width() <= 0 || bitmap->Height() <= 0)
      __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
