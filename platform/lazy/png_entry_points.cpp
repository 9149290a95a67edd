// libpng's simplified API, as the PNG files use it.
#include <png.h>

#include "lazy_library.h"

namespace {
qr::lazy::TLazyLibrary Png(QRMAKER_SONAME_PNG);
} // namespace

// clang-format off
QRMAKER_LAZY_ENTRY(Png, png_image_begin_read_from_memory,
                   (png_imagep image, png_const_voidp memory, size_t size),
                   (image, memory, size))
QRMAKER_LAZY_ENTRY(Png, png_image_finish_read,
                   (png_imagep image, png_const_colorp background, void* buffer,
                    png_int_32 row_stride, void* colormap),
                   (image, background, buffer, row_stride, colormap))
QRMAKER_LAZY_ENTRY(Png, png_image_free, (png_imagep image), (image))
QRMAKER_LAZY_ENTRY(Png, png_image_write_to_memory,
                   (png_imagep image, void* memory, png_alloc_size_t* PNG_RESTRICT memory_bytes,
                    int convert_to_8_bit, const void* buffer, png_int_32 row_stride,
                    const void* colormap),
                   (image, memory, memory_bytes, convert_to_8_bit, buffer, row_stride, colormap))
// clang-format on
