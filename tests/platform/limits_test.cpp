// Sizes at and past the limits: empty rows, bitmaps too large to make,
// PNG headers that ask for gigabytes, and text far larger than its window.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "font_engine.h"
#include "memory_bitmap.h"
#include "png_file.h"

namespace qr {
namespace {

// Steps through sizes with no width, no height or neither. Each later growth must give usable rows
// of white pixels, whatever empty shape came before it.
TEST(BitmapLimits, GrowingFromNoWidthCopiesNothing) {
  // Rows of no pixels have no storage; growing must not copy from it.
  TMemoryBitmap bitmap(0, 5, TPixelFormat::pf32bit);
  bitmap.SetSize(3, 5);
  EXPECT_EQ(bitmap.Pixel(2, 4), clWhite);
  bitmap.SetSize(0, 7);
  bitmap.SetSize(0, 0);
  bitmap.SetSize(4, 2);
  EXPECT_EQ(bitmap.Pixel(3, 1), clWhite);
}

// SetSize must refuse the size before it changes anything, so the exception leaves a bitmap that
// can still be used.
TEST(BitmapLimits, TooLargeABitmapIsRefusedNamingItsSize) {
  TMemoryBitmap bitmap(1, 1, TPixelFormat::pf32bit);
  try {
    // 60000 x 60000 pixels at 4 bytes each make 14400000000 bytes, which does not fit 32 bits, so
    // the size has to be worked out in a wider type for the message to be right.
    bitmap.SetSize(60000, 60000);
    FAIL() << "a 14 GB bitmap was made";
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), "a bitmap of 60000 x 60000 pixels at 32 bits needs 14400000000 bytes, "
                           "more than 1073741824");
  }
  EXPECT_EQ(bitmap.Width(), 1) << "the bitmap stays as it was";
  // With no rows the bitmap needs no bytes, so even INT_MAX wide can be made. At 1 bit a padded
  // row is 268435456 bytes, and 100 of them pass the limit of 1073741824. Rounding INT_MAX up to
  // whole words in an int would overflow.
  TMemoryBitmap wide(INT_MAX, 0, TPixelFormat::pf1bit);
  EXPECT_THROW(wide.SetSize(INT_MAX, 100), std::length_error);
}

// A small PNG file whose header declares the size, with real checksums.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  // The CRC-32 that PNG uses, bit by bit: it starts from all ones and is inverted at the end. The
  // term 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
  // is applied without a branch.
  auto crc = [](const std::uint8_t* data, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= data[i];
      for (int k = 0; k < 8; ++k)
        c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(std::uint8_t(v >> shift));
  };
  // The length counts only the data, while the checksum covers the type and the data. That is why
  // start is taken after the length is written.
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    put32(std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(crc(png.data() + start, png.size() - start));
  };
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      ihdr.push_back(std::uint8_t(v >> shift));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
  chunk("IHDR", ihdr);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}); // the reader stops at it
  chunk("IEND", {});
  return png;
}

TEST(PngLimits, AHeaderAskingForGigabytesIsRefusedBeforeAnyPixelMemory) {
  try {
    // Both sides are below 1000000, so it is the byte limit that refuses this one. At 3 bytes a
    // pixel it needs 71424 x 131073 = 9361757952 bytes; cut to 32 bits that would be 771823360 and
    // seem to fit.
    DecodePng(PngHeaderOnly(23808, 131073));
    FAIL() << "the header was trusted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "a PNG of 23808 x 131073 pixels is over the limits of 1000000 pixels a "
                           "side and 1073741824 bytes of pixels");
  }
  EXPECT_THROW(DecodePng(PngHeaderOnly(70000, 70000)), std::runtime_error);
}

TEST(PngLimits, TooWideAPictureSaysWhichLimitAndWhatHoldsIt) {
  // One row of 8-bit pixels takes about a megabyte, so the bitmap itself can be made and the
  // refusal must come from EncodePng.
  TMemoryBitmap wide(1000001, 1, TPixelFormat::pf8bit);
  try {
    EncodePng(wide);
    FAIL() << "libpng's limit was not reported";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "a PNG picture is at most 1000000 pixels wide and high, and this one is "
                           "1000001 x 1; a BMP file can hold it");
  }
}

TEST(TextWindow, AWindowOfALongTextIsThatPartOfTheWholeMask) {
  TFont font;
  font.Size = 12;
  font.Underline = true;
  TFontEngine& fonts = TFontEngine::Default();
  const std::string text = "QR Code window";
  const TTextMask whole = fonts.Render(font, text);
  ASSERT_GT(whole.Width, 40);
  // The window starts 3 rows down but asks for the full height, so it overruns the text box by 3
  // rows and must be clipped. Across, it ends at 17 + 20 = 37, inside the more than 40 columns
  // required above.
  const TTextWindow window{17, 3, 20, whole.Height};
  const TTextMask part = fonts.Render(font, text, window);
  ASSERT_EQ(part.Left, 17);
  ASSERT_EQ(part.Top, 3);
  ASSERT_EQ(part.Width, 20);
  ASSERT_EQ(part.Height, whole.Height - 3) << "clipped to the text box";
  for (int y = 0; y < part.Height; ++y)
    for (int x = 0; x < part.Width; ++x)
      ASSERT_EQ(part.At(x, y), whole.At(x + 17, y + 3)) << x << "," << y;
}

TEST(TextWindow, ALongTextAtALargeSizeCostsOnlyItsWindow) {
  TFont font;
  font.Size = 500;
  const std::string comment(10000, 'W');
  TFontEngine& fonts = TFontEngine::Default();
  const TTextExtent extent = fonts.Measure(font, comment);
  // The product is taken in 64 bits because it may not fit an int.
  ASSERT_GT(std::int64_t(extent.Width) * extent.Height, 1'000'000'000)
      << "the whole mask: gigabytes";
  const TTextMask part = fonts.Render(font, comment, {0, 0, 29, 29});
  EXPECT_EQ(part.Coverage.size(), 29u * 29u);

  // Drawn into a small bitmap: only what lies inside it is rendered.
  TMemoryBitmap bitmap(29, 29, TPixelFormat::pf32bit);
  bitmap.Canvas().Font = font;
  // INT_MIN has no positive counterpart in an int, so clipping that negates or subtracts the
  // position must not do so in that type.
  bitmap.Canvas().TextOut(INT_MIN, INT_MIN, comment); // wholly outside: nothing
  // The bitmap now lies 100000 pixels into the text and 50 below its top, so the window to render
  // starts deep inside the mask.
  bitmap.Canvas().TextOut(-100000, -50, comment);
  EXPECT_EQ(bitmap.Width(), 29);
}

} // namespace
} // namespace qr
