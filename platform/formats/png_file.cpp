/*
 * Turns bitmaps and raw RGB or RGBA bytes into PNG data, and PNG data back into 32-bit bitmaps.
 * Both kinds of input become a row function that yields 0xAARRGGBB pixels, and EncodeRows goes
 * through it twice: ChoosePngForm looks at the colours, then the rows are packed and passed to
 * TPngWriter, which needs its header first, then the rows from the top, then the end. Decoding
 * uses libpng's simplified API and blends transparency into white.
 */
#include "png_file.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "atomic_file.h"
#include "bitmap_rows.h"
#include "pixel_codec.h"
#include "png_form.h"

namespace qr {

namespace {

// libpng refuses wider or higher images unless told otherwise; a reader
// that trusted larger headers could be made to ask for gigabytes.
constexpr std::uint32_t MaxPngSide = 1000000;

// Says which limit a picture is over, and what can hold it instead.
void CheckPngSize(int width, int height) {
  // A negative side turns into a huge unsigned number, so it is refused here too.
  if (std::uint32_t(width) <= MaxPngSide && std::uint32_t(height) <= MaxPngSide)
    return;
  throw std::invalid_argument("a PNG picture is at most " + std::to_string(MaxPngSide) +
                              " pixels wide and high, and this one is " + std::to_string(width) +
                              " x " + std::to_string(height) + "; a BMP file can hold it");
}

std::uint8_t OverWhite(std::uint8_t value, std::uint8_t alpha) {
  // Adding 127 before the division rounds to the nearest: value 100 at alpha 128 gives (12800 +
  // 32385 + 127) / 255 = 177. Alpha 255 returns the value itself and alpha 0 returns 255.
  return std::uint8_t((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

// The rows of 8-bit RGB or RGBA bytes.
TArgbRows ByteRows(int width, const std::vector<std::uint8_t>& pixels, bool alpha) {
  const std::size_t channels = alpha ? 4 : 3;
  // The returned function keeps a reference to pixels, so the vector must outlive it.
  return [width, &pixels, alpha, channels](int y, TArgb* out) {
    const std::uint8_t* p = pixels.data() + std::size_t(y) * std::size_t(width) * channels;
    for (int x = 0; x < width; ++x, p += channels)
      out[x] = TArgb(alpha ? p[3] : 0xFF) << 24 | TArgb(p[0]) << 16 | TArgb(p[1]) << 8 | p[2];
  };
}

// libpng reports errors through this function; it must not return, and
// libpng's own state is freed by TPngWriter whatever happens.
[[noreturn]] void ThrowPngError(png_structp, png_const_charp message) {
  throw std::runtime_error(std::string("PNG encoding failed: ") + message);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng's write structures for one file, freed on every path.
class TPngWriter {
public:
  explicit TPngWriter(std::vector<std::uint8_t>& out)
      : FPng(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError,
                                     IgnorePngWarning)) {
    if (FPng == nullptr)
      throw std::runtime_error("PNG encoding failed: no memory for libpng");
    FInfo = png_create_info_struct(FPng);
    if (FInfo == nullptr) {
      // The destructor does not run when the constructor throws, so the first structure is freed
      // by hand.
      png_destroy_write_struct(&FPng, nullptr);
      throw std::runtime_error("PNG encoding failed: no memory for libpng");
    }
    // Libpng keeps the address of out, so the vector must outlive the writer; EncodeRows declares
    // it first.
    png_set_write_fn(FPng, &out, AppendPngBytes, FlushNothing);
  }
  ~TPngWriter() { png_destroy_write_struct(&FPng, &FInfo); }
  TPngWriter(const TPngWriter&) = delete;
  TPngWriter& operator=(const TPngWriter&) = delete;

  void Header(int width, int height, const TPngForm& form, TResolution resolution) {
    // Indexed by TPngColourType, so the order here must follow that enum.
    static constexpr int ColourTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_PALETTE,
                                          PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    png_set_IHDR(FPng, FInfo, png_uint_32(width), png_uint_32(height), form.BitDepth,
                 ColourTypes[int(form.Type)], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (form.Type == TPngColourType::Palette)
      Palette(form.Palette);
    // 96 pixels per inch become 96 * 1000 / 25.4 = 3779.5, stored as 3780 per metre.
    const png_uint_32 perMetre = resolution.PixelsPerMetre();
    png_set_pHYs(FPng, FInfo, perMetre, perMetre, PNG_RESOLUTION_METER);
    // Writes the chunks set so far, so the palette, its alpha and the resolution have to be set
    // before this call.
    png_write_info(FPng, FInfo);
  }
  void Row(const std::uint8_t* row) { png_write_row(FPng, row); }
  void End() { png_write_end(FPng, FInfo); }

private:
  // The colours, and their alpha when some are not opaque.
  void Palette(const std::vector<TArgb>& colours) {
    // Entries keep the order of form.Palette, because PackRow writes a colour's index in that list
    // as the pixel value.
    std::vector<png_color> entries;
    std::vector<png_byte> alpha;
    for (TArgb c : colours) {
      entries.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
      alpha.push_back(png_byte(c >> 24));
    }
    png_set_PLTE(FPng, FInfo, entries.data(), int(entries.size()));
    if (std::ranges::any_of(alpha, [](png_byte a) { return a != 0xFF; }))
      png_set_tRNS(FPng, FInfo, alpha.data(), int(alpha.size()), nullptr);
  }

  png_structp FPng;
  png_infop FInfo = nullptr;
};

// Both sides must be positive, since PackRow reads the first pixel of a row. The row function has
// to give the same pixels on both passes, or a row could hold a colour the palette lacks.
std::vector<std::uint8_t> EncodeRows(int width, int height, const TArgbRows& rows,
                                     TResolution resolution) {
  CheckPngSize(width, height);
  const TPngForm form = ChoosePngForm(width, height, rows);
  std::vector<std::uint8_t> out;
  TPngWriter writer(out);
  writer.Header(width, height, form, resolution);
  std::vector<TArgb> pixels(static_cast<std::size_t>(width));
  std::vector<TArgb> previous(pixels.size());
  std::vector<std::uint8_t> packed(form.RowBytes(width));
  for (int y = 0; y < height; ++y) {
    rows(y, pixels.data());
    // A module is several pixels high: a row like the one before it is packed already.
    if (y == 0 || pixels != previous) {
      form.PackRow(pixels.data(), width, packed.data());
      // After the swap previous holds the row that packed was made from; the next call of rows
      // overwrites the older one in pixels.
      pixels.swap(previous);
    }
    writer.Row(packed.data());
  }
  writer.End();
  return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap, TResolution resolution) {
  if (bitmap.Empty())
    throw std::invalid_argument("an empty bitmap has no PNG form");
  return EncodeRows(bitmap.Width(), bitmap.Height(), BitmapRows(bitmap), resolution);
}

std::vector<std::uint8_t> EncodePngPixels(int width, int height,
                                          const std::vector<std::uint8_t>& pixels, bool alpha,
                                          TResolution resolution) {
  CheckPngSize(width, height);
  // The sides are at most 1000000 by now, so with a 64-bit size_t the product stays within 4 *
  // 10^12 and cannot wrap.
  const std::size_t expected = std::size_t(width) * std::size_t(height) * (alpha ? 4 : 3);
  if (width <= 0 || height <= 0 || pixels.size() != expected)
    throw std::invalid_argument("PNG pixels do not match the picture size");
  return EncodeRows(width, height, ByteRows(width, pixels, alpha), resolution);
}

std::unique_ptr<TMemoryBitmap> DecodePng(std::span<const std::uint8_t> bytes) {
  png_image image{};
  // Libpng requires a zeroed structure with its version set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> bgra;
  bool ok = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0;
  if (ok) {
    // The header's size is checked before any pixel memory is asked for.
    const std::size_t pixelBytes = std::size_t(image.width) * std::size_t(image.height) * 4;
    if (image.width > MaxPngSide || image.height > MaxPngSide || pixelBytes > MaxBitmapBytes) {
      // The reader state opened above is still held at this point, so it is released before the
      // throw.
      png_image_free(&image);
      throw std::runtime_error("a PNG of " + std::to_string(image.width) + " x " +
                               std::to_string(image.height) + " pixels is over the limits of " +
                               std::to_string(MaxPngSide) + " pixels a side and " +
                               std::to_string(MaxBitmapBytes) + " bytes of pixels");
    }
    image.format = PNG_FORMAT_BGRA;
    bgra.resize(pixelBytes);
    // A stride of 0 means rows without padding, which the copy below relies on as src steps 4
    // bytes a pixel. A successful finish also releases the reader state, so only the error paths
    // free it.
    ok = png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr) != 0;
  }
  if (!ok) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("invalid PNG: " + message);
  }
  auto bitmap =
      std::make_unique<TMemoryBitmap>(int(image.width), int(image.height), TPixelFormat::pf32bit);
  const std::uint8_t* src = bgra.data();
  for (int y = 0; y < bitmap->Height(); ++y) {
    std::uint8_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < bitmap->Width(); ++x, src += 4) {
      // Source and target both hold blue, green, red in this order; the fourth byte is cleared
      // because the alpha is already blended in.
      row[4 * x] = OverWhite(src[0], src[3]);
      row[4 * x + 1] = OverWhite(src[1], src[3]);
      row[4 * x + 2] = OverWhite(src[2], src[3]);
      row[4 * x + 3] = 0;
    }
  }
  return bitmap;
}

void WritePngFile(const TBitmap& bitmap, const std::string& path, TResolution resolution) {
  WriteEncodedFile(path, [&] { return EncodePng(bitmap, resolution); });
}

std::unique_ptr<TMemoryBitmap> ReadPngFile(const std::string& path) {
  return ReadDecodedFile(path,
                         [](const std::vector<std::uint8_t>& bytes) { return DecodePng(bytes); });
}

} // namespace qr
