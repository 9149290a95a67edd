// Netpbm files read by netpbm and ImageMagick; transparent PNG from two drawings.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "memory_bitmap.h"
#include "netpbm_file.h"
#include "png_file.h"
#include "shell_command.h"
#include "temp_dir.h"
#include "transparent_png.h"

namespace qr {
namespace {

namespace fs = std::filesystem;

// Each test gets a fixture object of its own, and with it its own directory for the files it
// writes.
class NetpbmFile : public testing::Test {
protected:
  std::string PathOf(const std::string& name) const { return (FDir / name).string(); }

  qrtest::TTempDir FDir;
};

// 10 x 3, so that each row spills into a second byte: a diagonal and a full last row.
TBilevelImage Sample() {
  // One byte a pixel, row by row, so that pixel (x, y) is at y * 10 + x.
  TBilevelImage image{10, 3, std::vector<std::uint8_t>(30, 0)};
  // Steps of 11 go one down and one right: (0, 0), (1, 1) and (2, 2). The last of these also
  // belongs to the row filled next.
  image.Black[0] = image.Black[11] = image.Black[22] = 1;
  for (int x = 0; x < 10; ++x)
    image.Black[20 + x] = 1;
  // The tenth pixel of the first row, which lands in the top bit of that row's second byte.
  image.Black[9] = 1;
  return image;
}

TEST_F(NetpbmFile, BytesOfOneImage) {
  const std::vector<std::uint8_t> bytes = EncodeNetpbm(std::array{Sample()}, "Single Mode");
  const std::string header = "P4\n# Single Mode\n10 3\n";
  // Three rows of 10 pixels, each rounded up to 2 bytes, give 6 bytes after the header.
  ASSERT_EQ(bytes.size(), header.size() + 6);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + long(header.size())), header);
  // The leftmost pixel is the top bit and a set bit is black. The first row, 1000000001, becomes
  // 0x80 0x40, with six zero bits as padding; the full last row becomes 0xFF 0xC0.
  const std::uint8_t rows[] = {0x80, 0x40, 0x40, 0x00, 0xFF, 0xC0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(bytes[header.size() + std::size_t(i)], rows[i]) << i;
}

TEST_F(NetpbmFile, NetpbmAndImageMagickReadIt) {
  const std::string path = PathOf("two.pbm");
  // A raw PBM file may hold several images one after another, each with its own header, so both
  // must be found by the reader.
  WriteNetpbmFile(std::array{Sample(), Sample()}, "Plus Mode (Count = 2)", path);
  const qrtest::TCommandOutput pnmfile = qrtest::CommandOutput("pnmfile -allimages " + path);
  const std::string& info = pnmfile.Out;
  EXPECT_TRUE(pnmfile.Ok) << info;
  EXPECT_NE(info.find("PBM raw, 10 by 3"), std::string::npos) << info;
  EXPECT_NE(info.find("Image 1"), std::string::npos) << "two images: " << info;

  // The plain form writes pixels as the digits 0 and 1, so the rows can be compared as text. This
  // checks bit order and padding with a reader that shares no code with the writer.
  const std::string plain =
      qrtest::CommandOutput("pnmtopnm -plain " + path + " 2>/dev/null | tail -n +2").Out;
  EXPECT_NE(plain.find("1000000001\n0100000000\n1111111111"), std::string::npos) << plain;
  EXPECT_NE(plain.find("10 3"), std::string::npos) << plain;

  // Error output is merged in so that a failure shows what the program said.
  const qrtest::TCommandOutput identify = qrtest::CommandOutput("identify " + path + " 2>&1");
  const std::string& magick = identify.Out;
  EXPECT_TRUE(identify.Ok) << magick;
  EXPECT_NE(magick.find("PBM 10x3"), std::string::npos) << magick;
}

TEST_F(NetpbmFile, BadImagesAreRefused) {
  TBilevelImage wrong = Sample();
  // Leaves 29 pixels for a picture that declares 10 x 3.
  wrong.Black.pop_back();
  EXPECT_THROW(EncodeNetpbm(std::array{wrong}, "x"), std::invalid_argument);
  EXPECT_THROW(EncodeNetpbm(std::array{TBilevelImage{}}, "x"), std::invalid_argument);
  EXPECT_THROW(EncodeNetpbm({}, "x"), std::invalid_argument);
  // The comment is written on a line starting with #. A line break inside it would end that line,
  // and a reader would take the rest for part of the header.
  EXPECT_THROW(EncodeNetpbm(std::array{Sample()}, "two\nlines"), std::invalid_argument);
}

// Two drawings of the same thing, on white and on black.
struct TTwoDrawings {
  // A new bitmap is white already, so only the other one needs its background painted.
  TMemoryBitmap OnWhite{6, 2, TPixelFormat::pf32bit};
  TMemoryBitmap OnBlack{6, 2, TPixelFormat::pf32bit};

  TTwoDrawings() {
    OnBlack.Canvas().BrushColor = clBlack;
    OnBlack.Canvas().FillRect({0, 0, 6, 2});
    // Opaque things look the same on both backgrounds, and this is how the matte can tell them
    // from the background.
    for (TMemoryBitmap* b : {&OnWhite, &OnBlack}) {
      b->Canvas().BrushColor = RGBColor(10, 20, 30); // a dark module
      b->Canvas().FillRect({1, 0, 2, 1});
      b->Canvas().BrushColor = clWhite; // a comment's opaque white box
      b->Canvas().FillRect({3, 0, 4, 1});
    }
    // Half of a red edge over what was there.
    OnWhite.Canvas().BrushColor = RGBColor(255, 128, 128);
    OnWhite.Canvas().FillRect({5, 1, 6, 2});
    OnBlack.Canvas().BrushColor = RGBColor(128, 0, 0);
    OnBlack.Canvas().FillRect({5, 1, 6, 2});
  }
};

TEST(TransparentPng, AlphaComesFromTheTwoDrawings) {
  TTwoDrawings d;
  const std::vector<std::uint8_t> rgba = MatteFromWhiteAndBlack(d.OnWhite, d.OnBlack);
  ASSERT_EQ(rgba.size(), 6u * 2 * 4);
  // The channels are returned as int so that a failed comparison prints numbers and not
  // characters.
  auto pixel = [&](int x, int y) {
    const std::size_t i = (std::size_t(y) * 6 + std::size_t(x)) * 4;
    return std::array<int, 4>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  };
  // Only the alpha is checked here, as the colour of a fully transparent pixel cannot be seen.
  EXPECT_EQ(pixel(0, 0)[3], 0) << "background";
  EXPECT_EQ(pixel(4, 1)[3], 0) << "background";
  EXPECT_EQ(pixel(1, 0), (std::array<int, 4>{10, 20, 30, 255}));
  EXPECT_EQ(pixel(3, 0), (std::array<int, 4>{255, 255, 255, 255})) << "white drawn stays opaque";
  const auto edge = pixel(5, 1);
  // The two drawings differ by 255 minus the coverage. Red differs by 127 and gives 128, green
  // differs by 128 and gives 127, hence the tolerance of 1. The drawing on black divided by the
  // coverage gives back full red.
  EXPECT_NEAR(edge[3], 128, 1);
  EXPECT_NEAR(edge[0], 255, 1);
  EXPECT_NEAR(edge[1], 0, 1);
}

TEST(TransparentPng, ThePngHasAnAlphaChannelAndBmpStaysOpaque) {
  TTwoDrawings d;
  const std::vector<std::uint8_t> png = EncodeTransparentPng(d.OnWhite, d.OnBlack);
  // Makes byte 25 readable. After the 8-byte signature, 4 bytes each of length, type, width and
  // height put the bit depth at 24 and the colour type at 25.
  ASSERT_GT(png.size(), 26u);
  // Few colours: a palette whose alpha is in a tRNS chunk; the opaque
  // drawing's palette has none.
  EXPECT_EQ(png[25], 3) << "colour type 3: palette";
  auto hasAlpha = [](const std::vector<std::uint8_t>& file) {
    return std::string(file.begin(), file.end()).find("tRNS") != std::string::npos;
  };
  EXPECT_TRUE(hasAlpha(png));
  EXPECT_FALSE(hasAlpha(EncodePng(d.OnWhite)));
  TMemoryBitmap small{3, 2, TPixelFormat::pf32bit};
  // The matte compares the drawings pixel by pixel, so drawings of different sizes are refused.
  EXPECT_THROW(EncodeTransparentPng(d.OnWhite, small), std::invalid_argument);
}

} // namespace
} // namespace qr
