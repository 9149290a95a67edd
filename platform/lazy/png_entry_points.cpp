// libpng: the simplified API that reads PNG files, and the write calls
// that choose the colour type and the resolution.
#include <png.h>

#include "lazy_library.h"

namespace {
// Parameters and arguments come as two parenthesised lists because the parentheses keep their
// commas within one macro argument. The first list must match png.h, or the definition conflicts
// with the header's declaration and does not compile. The second must repeat the names in the same
// order, and there the compiler misses a swap of equal types: width and height in png_set_IHDR, or
// res_x and res_y in png_set_pHYs, would silently change places. png_create_write_struct hands on
// the version string unchanged, so libpng compares what the caller gives with the library loaded
// at run time.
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
QRMAKER_LAZY_ENTRY(Png, png_create_write_struct,
                   (png_const_charp user_png_ver, png_voidp error_ptr, png_error_ptr error_fn,
                    png_error_ptr warn_fn),
                   (user_png_ver, error_ptr, error_fn, warn_fn))
QRMAKER_LAZY_ENTRY(Png, png_create_info_struct, (png_const_structrp png_ptr), (png_ptr))
QRMAKER_LAZY_ENTRY(Png, png_destroy_write_struct,
                   (png_structpp png_ptr_ptr, png_infopp info_ptr_ptr),
                   (png_ptr_ptr, info_ptr_ptr))
QRMAKER_LAZY_ENTRY(Png, png_set_write_fn,
                   (png_structrp png_ptr, png_voidp io_ptr, png_rw_ptr write_data_fn,
                    png_flush_ptr output_flush_fn),
                   (png_ptr, io_ptr, write_data_fn, output_flush_fn))
QRMAKER_LAZY_ENTRY(Png, png_get_io_ptr, (png_const_structrp png_ptr), (png_ptr))
QRMAKER_LAZY_ENTRY(Png, png_set_IHDR,
                   (png_const_structrp png_ptr, png_inforp info_ptr, png_uint_32 width,
                    png_uint_32 height, int bit_depth, int color_type, int interlace_method,
                    int compression_method, int filter_method),
                   (png_ptr, info_ptr, width, height, bit_depth, color_type, interlace_method,
                    compression_method, filter_method))
QRMAKER_LAZY_ENTRY(Png, png_set_PLTE,
                   (png_structrp png_ptr, png_inforp info_ptr, png_const_colorp palette,
                    int num_palette),
                   (png_ptr, info_ptr, palette, num_palette))
QRMAKER_LAZY_ENTRY(Png, png_set_tRNS,
                   (png_structrp png_ptr, png_inforp info_ptr, png_const_bytep trans_alpha,
                    int num_trans, png_const_color_16p trans_color),
                   (png_ptr, info_ptr, trans_alpha, num_trans, trans_color))
QRMAKER_LAZY_ENTRY(Png, png_set_pHYs,
                   (png_const_structrp png_ptr, png_inforp info_ptr, png_uint_32 res_x,
                    png_uint_32 res_y, int unit_type),
                   (png_ptr, info_ptr, res_x, res_y, unit_type))
QRMAKER_LAZY_ENTRY(Png, png_write_info, (png_structrp png_ptr, png_const_inforp info_ptr),
                   (png_ptr, info_ptr))
QRMAKER_LAZY_ENTRY(Png, png_write_row, (png_structrp png_ptr, png_const_bytep row), (png_ptr, row))
QRMAKER_LAZY_ENTRY(Png, png_write_end, (png_structrp png_ptr, png_inforp info_ptr),
                   (png_ptr, info_ptr))
// clang-format on
