#include "image_input.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "bmp_file.h"
#include "netpbm_decoder.h"
#include "png_file.h"
#include "read_error.h"
#include "symbol_reader.h"

namespace qrread {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char m, std::uint8_t b) { return std::uint8_t(m) == b; });
}

TGreyPicture CheckedGrey(const qr::TBitmap& bitmap) {
  if (std::int64_t(bitmap.Width()) * bitmap.Height() > MaxReadPixels)
    throw EReadError("a picture of more than " + std::to_string(MaxReadPixels) + " pixels");
  return GreyOf(bitmap);
}

} // namespace

TGreyPicture DecodePicture(std::span<const std::uint8_t> bytes) {
  try {
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n"))
      return CheckedGrey(*qr::DecodePng(bytes));
    if (StartsWith(bytes, "BM"))
      return CheckedGrey(*qr::DecodeBmp(bytes));
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
      return DecodeJpeg(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
      return DecodeNetpbm(bytes);
  } catch (const EReadError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw EReadError(e.what()); // the PNG and BMP readers' own words
  }
  throw EReadError("not a picture --read knows (PNG, BMP, JPEG, PBM, PGM or PPM)");
}

} // namespace qrread
