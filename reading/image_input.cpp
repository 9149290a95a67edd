/*
 * Chooses a decoder by the first bytes of the data and hands it the whole data; running out of
 * memory there ends as EReadError, just as unknown data does.
 */
#include "image_input.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "bmp_grey.h"
#include "netpbm_decoder.h"
#include "png_grey.h"
#include "read_error.h"
#include "symbol_reader.h"

namespace qrread {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
  // Size goes first, so short or empty data is never read past its end. The cast matters where
  // char is signed: '\x89' would be negative and never equal 0x89.
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char m, std::uint8_t b) { return std::uint8_t(m) == b; });
}

} // namespace

TGreyPicture DecodePicture(std::span<const std::uint8_t> bytes) {
  try {
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n"))
      return DecodePngGrey(bytes);
    if (StartsWith(bytes, "BM"))
      return DecodeBmpGrey(bytes);
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
      return DecodeJpeg(bytes);
    // P7 falls through to the throw below.
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
      return DecodeNetpbm(bytes);
  } catch (const std::bad_alloc&) {
    throw EReadError("not enough memory for the picture");
  }
  throw EReadError("not a picture --read knows (PNG, BMP, JPEG, PBM, PGM or PPM)");
}

} // namespace qrread
