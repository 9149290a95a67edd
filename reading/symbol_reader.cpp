#include "symbol_reader.h"

#include "jpeg_pixels.h"
#include "loaded_module.h"
#include "modules/reader_module.h"
#include "read_error.h"

#include <algorithm>
#include <iterator>

namespace qrread {
namespace {

// Loaded once, on the first use, and kept for the rest of the run.
template <typename Function> Function Entry(const char* name) {
  return reinterpret_cast<Function>(ModuleEntry(ReaderModuleName, name, "symbol reader"));
}

qrmaker_read_grey_function ReaderEntry() {
  static const auto entry = Entry<qrmaker_read_grey_function>(ReaderEntryName);
  return entry;
}

void Collect(void* context, const qrmaker_read_symbol* symbol) {
  auto& read = *static_cast<std::vector<TReadSymbol>*>(context);
  const auto* bytes = reinterpret_cast<const char*>(symbol->bytes);
  // Braces, not emplace_back's parentheses, which clang builds of the fuzz
  // targets do not take for an aggregate.
  read.push_back({std::string(bytes, symbol->size),
                  symbol->sequence_index,
                  symbol->sequence_size,
                  symbol->sequence_id,
                  symbol->text,
                  symbol->has_eci != 0,
                  symbol->ec_level,
                  {}});
  TReadSymbol& r = read.back();
  std::copy(std::begin(symbol->corners), std::end(symbol->corners), r.Corners.begin());
}

} // namespace

std::vector<TReadSymbol> ReadGrey(const std::vector<std::uint8_t>& grey, int width, int height,
                                  bool pure, int maxSymbols) {
  std::vector<TReadSymbol> read;
  const int status =
      ReaderEntry()(grey.data(), width, height, pure ? 1 : 0, maxSymbols, Collect, &read);
  // A picture the reader gave up on is one where it found nothing: a later
  // pass (another scale or threshold) may still find the symbols.
  if (status < 0)
    throw EReadError("the symbol reader failed on a picture of " + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels");
  return read;
}

TGreyPicture DecodeJpeg(std::span<const std::uint8_t> bytes) {
  static const auto decode = Entry<qrmaker_decode_jpeg_function>(JpegEntryName);
  std::optional<TJpegPixels> grey = DecodedJpeg(decode, bytes, MaxReadPixels, 1);
  if (!grey)
    throw EReadError("a JPEG picture that cannot be decoded: " + JpegFailure());
  return {grey->Width, grey->Height, std::move(grey->Bytes)};
}

} // namespace qrread
