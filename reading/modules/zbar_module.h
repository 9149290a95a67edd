// The second symbol reader module: zbar behind a plain C entry point, loaded
// only when the first reader has left pieces of a photo unread.
//
// zbar reports the pieces of a structured append series joined, and gives
// neither their place in the series nor their parity; the bytes it reports
// for each piece are not always that piece's own (a character split between
// two pieces is moved across, and after a piece it could not decode the
// next one's bytes start with those of the pieces before). So the program
// takes from zbar only where each symbol it decoded lies, and has the first
// reader read the symbol there.
#pragma once

extern "C" {

// Called for each symbol decoded with x and y of its four corners in the
// image, in order round it.
typedef void (*qrmaker_zbar_found)(void* context, const int* corners);

// Reads the QR Code symbols of a grey image of width x height bytes, row by
// row, and calls found for each one decoded, a piece of a series as well as
// a symbol on its own. 0 when the read ran, -1 when it failed.
int qrmaker_zbar_read_grey(const unsigned char* grey, int width, int height,
                           qrmaker_zbar_found found, void* context);
typedef int (*qrmaker_zbar_read_grey_function)(const unsigned char*, int, int, qrmaker_zbar_found,
                                               void*);

// Called for each symbol decoded with its data bytes as the symbol holds
// them (no character set conversion); a series' pieces come one by one.
typedef void (*qrmaker_zbar_data_found)(void* context, const unsigned char* bytes, unsigned size);

// As qrmaker_zbar_read_grey, for the data of each symbol decoded, zbar
// reading on its own (--check asks two readers).
int qrmaker_zbar_read_data(const unsigned char* grey, int width, int height,
                           qrmaker_zbar_data_found found, void* context);
typedef int (*qrmaker_zbar_read_data_function)(const unsigned char*, int, int,
                                               qrmaker_zbar_data_found, void*);
}

// The module's file name, beside the first reader's.
inline constexpr const char* ZbarModuleName = "qrmaker-zbar-reader.so";
inline constexpr const char* ZbarEntryName = "qrmaker_zbar_read_grey";
inline constexpr const char* ZbarDataEntryName = "qrmaker_zbar_read_data";
