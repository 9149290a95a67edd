// The BMP reader on any bytes: a bitmap that writes back to a file that
// reads as the same pixels, or a std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<qr::TMemoryBitmap> bitmap;
  try {
    bitmap = qr::DecodeBmp({data, size});
  } catch (const std::runtime_error&) {
    return 0;
  }
  const auto again = qr::DecodeBmp(qr::EncodeBmp(*bitmap));
  if (again->Width() != bitmap->Width() || again->Height() != bitmap->Height())
    __builtin_trap();
  for (int y = 0; y < bitmap->Height(); ++y)
    for (int x = 0; x < bitmap->Width(); ++x)
      if (again->Pixel(x, y) != bitmap->Pixel(x, y))
        __builtin_trap();
  return 0;
}
