// The symbol reader module: zxing-cpp and the JPEG decoder behind plain C
// entry points.
//
// Only --check and --read read symbols, so qrmaker-cli loads zxing-cpp (and
// the shared C++ library it brings) and libjpeg when they ask for them, not
// at every start.
// Nothing but C types crosses the boundary.
#pragma once

#include <cstddef>

extern "C" {

// One symbol read: its bytes, and its place in a structured append series
// (-1 when it is not part of one). sequence_id is decimal text. text is the
// content as UTF-8, decoded by the character set the symbol's ECI header
// names (has_eci 1) or else by the reader's guess. corners: where the symbol
// lies in the image, x and y of its top left, top right, bottom right and
// bottom left corners as the symbol is read (of a mirrored symbol, its own rows
// and columns: the top right corner lies left of the top left one).
struct qrmaker_read_symbol {
  const unsigned char* bytes;
  std::size_t size;
  int sequence_index;
  int sequence_size;
  const char* sequence_id;
  const char* text;
  int has_eci;
  const char* ec_level;
  int corners[8];
};

typedef void (*qrmaker_symbol_found)(void* context, const qrmaker_read_symbol* symbol);

// Reads the QR Code symbols in a grey image of width x height bytes, row by
// row. pure: one unturned symbol drawn on a clean grid (a module matrix);
// otherwise up to max_symbols symbols (1..255) are searched for anywhere,
// though one call returns no more than the reader finds in one go. Calls found
// for each valid symbol. 0 when the read ran, -1 when it failed, 1 when the
// reader gave up on this picture (its own consistency check failed, or it
// threw on it).
int qrmaker_read_grey(const unsigned char* grey, int width, int height, int pure, int max_symbols,
                      qrmaker_symbol_found found, void* context);
typedef int (*qrmaker_read_grey_function)(const unsigned char*, int, int, int, int,
                                          qrmaker_symbol_found, void*);

// Decodes a JPEG picture into grey pixels, straight into the buffer the
// caller gives when asked, once, with the picture's size: width x height x
// components bytes, row by row (null to refuse the picture). 0 when it did;
// -1 when the bytes do not decode, the picture has more than max_pixels
// pixels or the buffer was refused. After -1 the buffer may hold part of a
// picture.
typedef unsigned char* (*qrmaker_pixel_buffer)(void* context, int width, int height,
                                               int components);
int qrmaker_decode_jpeg(const unsigned char* bytes, std::size_t size, long long max_pixels,
                        qrmaker_pixel_buffer buffer, void* context);
typedef int (*qrmaker_decode_jpeg_function)(const unsigned char*, std::size_t, long long,
                                            qrmaker_pixel_buffer, void*);
// As qrmaker_decode_jpeg, in colour: red, green and blue bytes for each
// pixel (3 components). Same function type.
int qrmaker_decode_jpeg_rgb(const unsigned char* bytes, std::size_t size, long long max_pixels,
                            qrmaker_pixel_buffer buffer, void* context);
// Why the calling thread's last JPEG decoding returned -1: libjpeg's own
// message ("Unsupported color conversion request") or the size refused.
const char* qrmaker_jpeg_failure(void);
typedef const char* (*qrmaker_jpeg_failure_function)(void);
}

// The module's file name, in the folder QRMAKER_READER_FOLDER (relative to the
// program's own folder).
inline constexpr const char* ReaderModuleName = "qrmaker-zxing-reader.so";
inline constexpr const char* ReaderEntryName = "qrmaker_read_grey";
inline constexpr const char* JpegEntryName = "qrmaker_decode_jpeg";
inline constexpr const char* JpegRgbEntryName = "qrmaker_decode_jpeg_rgb";
inline constexpr const char* JpegFailureEntryName = "qrmaker_jpeg_failure";
