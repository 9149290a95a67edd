// PNG files in the smallest colour type that holds the picture, with the
// resolution in pHYs: the header read back, and every pixel read back by
// libpng exactly as it was drawn, alpha included.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "memory_bitmap.h"
#include "png_file.h"

namespace qr {
namespace {

// PNG stores its numbers with the high byte first. The caller must make sure that four bytes
// follow from at on, since nothing is checked here.
std::uint32_t Big32(const std::vector<std::uint8_t>& png, std::size_t at) {
  return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
         std::uint32_t(png[at + 2]) << 8 | png[at + 3];
}

// The offset of a chunk's data, or 0 when the file has none of that type.
std::size_t ChunkData(const std::vector<std::uint8_t>& png, const std::string& type) {
  // Here at stands on a chunk's length field, and the first one follows the 8-byte signature. A
  // step is the data plus 12 bytes for length, type and checksum: IHDR with 13 bytes of data leads
  // from 8 to 33. Offset 0 can mean "none" because no chunk's data starts before 16.
  for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + Big32(png, at)) {
    if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) == type)
      return at + 8;
  }
  return 0;
}

// Every pixel as 8-bit RGBA, as libpng reads the file.
std::vector<std::uint8_t> ReadRgba(const std::vector<std::uint8_t>& png) {
  // The structure must be zeroed and its version set before the first call to libpng.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  // Set after the header is read, because that call fills in the format of the file. The buffer
  // size below depends on this value together with the width and height just read.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for rows packed without gaps, which is the layout the tests index.
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
  return rgba;
}

// A picture of n colours: colour k is a grey-free shade, repeated in stripes.
std::vector<std::uint8_t> Stripes(int width, int height, int colours, bool alpha) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Counts on from row to row, so all colours appear as soon as there are at least that many
      // pixels.
      const int k = (x + y * width) % colours;
      // Red repeats after 256 colours, but green has changed by then: colour 0 is (0, 255, 7) and
      // colour 256 is (0, 127, 7). The 257 and 300 colour cases need this to have that many
      // distinct colours.
      pixels.insert(pixels.end(), {std::uint8_t(k), std::uint8_t(255 - k / 2), std::uint8_t(7)});
      if (alpha)
        pixels.push_back(std::uint8_t(k % 256));
    }
  }
  return pixels;
}

// One picture to encode and the colour type and bit depth its header must declare.
struct TFormCase {
  const char* Name;
  int Colours; // 0: black and white
  bool Alpha;
  int ColourType;
  int BitDepth;
};

TEST(PngForm, TheSmallestColourTypeThatHoldsThePixelsExactly) {
  // The counts lie on both sides of what a palette depth can index: 2, 4, 16 and 256 entries. Five
  // colours need 4 bits because PNG has no depth of 3, and 257 no longer fit a palette.
  const TFormCase cases[] = {
      {"black and white", 0, false, PNG_COLOR_TYPE_GRAY, 1},
      {"two colours", 2, false, PNG_COLOR_TYPE_PALETTE, 1},
      {"three colours", 3, false, PNG_COLOR_TYPE_PALETTE, 2},
      {"sixteen colours", 16, false, PNG_COLOR_TYPE_PALETTE, 4},
      {"256 colours", 256, false, PNG_COLOR_TYPE_PALETTE, 8},
      {"257 colours", 257, false, PNG_COLOR_TYPE_RGB, 8},
      {"five colours with alpha", 5, true, PNG_COLOR_TYPE_PALETTE, 4},
      {"300 colours with alpha", 300, true, PNG_COLOR_TYPE_RGB_ALPHA, 8},
  };
  // The 37 x 11 = 407 pixels are also enough to show all 300 colours of the largest case.
  const int width = 37, height = 11; // rows that end inside a byte
  for (const TFormCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The black and white case has a count of 0, which would divide by zero in Stripes. It is
    // raised to 1 and the pixels are overwritten below.
    std::vector<std::uint8_t> pixels = Stripes(width, height, std::max(c.Colours, 1), c.Alpha);
    if (c.Colours == 0) {
      for (std::size_t i = 0; i < pixels.size(); i += 3)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = (i / 3) % 3 == 0 ? 0 : 255;
    }
    const std::vector<std::uint8_t> png = EncodePngPixels(width, height, pixels, c.Alpha);
    // The signature and the IHDR chunk together take 8 + 25 = 33 bytes, so the two header bytes
    // read next exist.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[24], c.BitDepth);
    EXPECT_EQ(png[25], c.ColourType);
    // Only a palette needs the extra chunk for its alpha; the RGBA form carries alpha in each
    // pixel.
    EXPECT_EQ(ChunkData(png, "tRNS") != 0, c.Alpha && c.ColourType == PNG_COLOR_TYPE_PALETTE);

    const std::vector<std::uint8_t> rgba = ReadRgba(png);
    ASSERT_EQ(rgba.size(), std::size_t(width * height * 4));
    const std::size_t channels = c.Alpha ? 4 : 3;
    for (std::size_t p = 0; p < std::size_t(width * height); ++p) {
      for (std::size_t k = 0; k < channels; ++k)
        ASSERT_EQ(rgba[p * 4 + k], pixels[p * channels + k]) << "pixel " << p << " channel " << k;
      if (!c.Alpha) {
        ASSERT_EQ(rgba[p * 4 + 3], 255) << "pixel " << p;
      }
    }
  }
}

TEST(PngForm, ABlackAndWhiteSymbolIsOneBitGreyWithItsResolution) {
  TMemoryBitmap bitmap(29, 29, TPixelFormat::pf32bit);
  bitmap.Canvas().BrushColor = clWhite;
  bitmap.Canvas().FillRect({0, 0, 29, 29});
  bitmap.Canvas().BrushColor = clBlack;
  bitmap.Canvas().FillRect({4, 4, 11, 5});
  // An inch is 0.0254 metres, so 96 dpi is 3779.5 pixels a metre, rounded to 3780. The other two
  // come to just over 11811 and 23622.
  for (auto [dpi, perMetre] : {std::pair{96, 3780u}, {300, 11811u}, {600, 23622u}}) {
    SCOPED_TRACE(dpi);
    const std::vector<std::uint8_t> png = EncodePng(bitmap, TResolution{double(dpi)});
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], PNG_COLOR_TYPE_GRAY);
    const std::size_t phys = ChunkData(png, "pHYs");
    // Stops here if the chunk is absent, since offset 0 would make the checks below read the
    // file's signature.
    ASSERT_NE(phys, 0u);
    EXPECT_EQ(Big32(png, phys), perMetre);
    EXPECT_EQ(Big32(png, phys + 4), perMetre);
    EXPECT_EQ(png[phys + 8], 1) << "unit: the metre";
    const std::vector<std::uint8_t> rgba = ReadRgba(png);
    // The index is that of the red byte of pixel (4, 4). The run covers x from 4 to 10, so the
    // pixel at 11 in the same row must be white.
    EXPECT_EQ(rgba[(4 * 29 + 4) * 4], 0) << "module (0, 0) is dark";
    EXPECT_EQ(rgba[(4 * 29 + 11) * 4], 255) << "the run ends at x = 11";
  }
}

} // namespace
} // namespace qr
