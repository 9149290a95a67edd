/*
 * Runs a decoding entry of the reader module and collects its pixels in a vector, which the
 * callback Buffer sizes once the decoder knows the picture's dimensions.
 */
#include "jpeg_pixels.h"

#include "loaded_module.h"

namespace qrread {
namespace {

struct TBufferRequest {
  int Components;
  TJpegPixels Pixels;
};

unsigned char* Buffer(void* context, int width, int height, int components) {
  auto& request = *static_cast<TBufferRequest*>(context);
  // Null makes the decoder give up before it writes a row.
  if (components != request.Components)
    return nullptr;
  request.Pixels = {width, height,
                    std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) *
                                              std::size_t(components))};
  return request.Pixels.Bytes.data();
}

} // namespace

std::optional<TJpegPixels> DecodedJpeg(qrmaker_decode_jpeg_function decode,
                                       std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                       int components) {
  TBufferRequest request{components, {}};
  // After a failure the vector may hold part of a picture, so it is dropped with request.
  if (decode(bytes.data(), bytes.size(), maxPixels, Buffer, &request) != 0)
    return std::nullopt;
  // A member of a local is not moved by itself; without std::move the pixels would be copied.
  return std::move(request.Pixels);
}

std::string JpegFailure() {
  static const auto failure = reinterpret_cast<qrmaker_jpeg_failure_function>(
      ModuleEntry(ReaderModuleName, JpegFailureEntryName, "JPEG decoder"));
  const std::string why = failure();
  return why.empty() ? "the decoder gave no reason" : why;
}

} // namespace qrread
