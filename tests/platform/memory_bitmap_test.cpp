/*
 * Checks an in-memory bitmap by drawing into it, resizing, converting, cloning and recolouring it,
 * then reading its pixels back. One parameterised suite runs the same fill and resize checks at
 * each pixel format and compares every pixel with a simple rule. The layout tests go below Pixel
 * and SetPixel and look at the bytes behind ScanLine, which pins bit order, channel order and row
 * padding. The conversion and palette tests then cover what happens to a colour that the target
 * format may not hold. Each test builds its own bitmaps, so no state passes from one to the next.
 */
#include "memory_bitmap.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "pixel_codec.h"

namespace qr {
namespace {

// The parameters of the suite below. A format added here must also get its expected colour in
// BrushTakesTheNearestColourTheFormatHas, where formats not named are expected to keep the colour
// exactly.
const TPixelFormat kAllFormats[] = {
    TPixelFormat::pf1bit,  TPixelFormat::pf4bit,  TPixelFormat::pf8bit,  TPixelFormat::pf16bit,
    TPixelFormat::pf24bit, TPixelFormat::pf32bit, TPixelFormat::pfDevice};

// The reference for FillRect: left and top belong to the rectangle, right and bottom do not. An
// inverted or empty rectangle holds no point, since no x is both at least 5 and below 2.
bool Inside(const TRect& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

class FillRectAtEveryFormat : public testing::TestWithParam<TPixelFormat> {};

// Width 13 is not a whole number of bytes at 1 or 4 bits nor of 4-byte words,
// so a fill that spilled into row padding or the next row would show.
TEST_P(FillRectAtEveryFormat, CoversLeftTopButNotRightBottomAndClips) {
  const struct {
    const char* name;
    TRect rect;
  } cases[] = {
      {"inside", {2, 1, 5, 4}},
      {"single pixel", {0, 0, 1, 1}},
      {"last pixel", {12, 5, 13, 6}},
      {"off top-left", {-3, -2, 2, 2}},
      {"off bottom-right", {8, 4, 20, 20}},
      {"whole and more", {-100, -100, 100, 100}},
      {"zero width", {3, 1, 3, 5}},
      {"zero height", {1, 3, 6, 3}},
      {"inverted", {5, 4, 2, 1}},
      {"fully outside", {13, 0, 20, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new bitmap, which starts out white, so a black pixel outside the rectangle
    // can only come from this fill.
    TMemoryBitmap bitmap(13, 6, GetParam());
    bitmap.Canvas().BrushColor = clBlack;
    bitmap.Canvas().FillRect(c.rect);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(bitmap.Pixel(x, y), Inside(c.rect, x, y) ? clBlack : clWhite)
            << "at " << x << "," << y;
  }
}

TEST_P(FillRectAtEveryFormat, BrushTakesTheNearestColourTheFormatHas) {
  TMemoryBitmap bitmap(4, 4, GetParam());
  bitmap.Canvas().BrushColor = RGBColor(250, 10, 5); // close to pure red
  bitmap.Canvas().FillRect({0, 0, 4, 4});
  // At 16 bits each channel keeps its top five bits and refills the low three from the top: 250
  // becomes 255, 10 becomes 8 and 5 becomes 0. At 1 bit the squared distance to black is 62625 and
  // to white 122550. The last branch covers 24 bits, 32 bits and the device format, which keep the
  // colour.
  const TColor expected = GetParam() == TPixelFormat::pf1bit
                              ? clBlack // red is nearer black than white
                          : GetParam() == TPixelFormat::pf4bit  ? RGBColor(255, 0, 0)
                          : GetParam() == TPixelFormat::pf8bit  ? RGBColor(255, 0, 0)
                          : GetParam() == TPixelFormat::pf16bit ? RGBColor(255, 8, 0)
                                                                : RGBColor(250, 10, 5);
  EXPECT_EQ(bitmap.Pixel(3, 3), expected);
}

TEST_P(FillRectAtEveryFormat, SetSizeKeepsOverlapAndPaintsNewPixelsWhite) {
  TMemoryBitmap bitmap(5, 3, GetParam());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      bitmap.SetPixel(x, y, (x + y) % 2 ? clBlack : clWhite);
  const auto checker = [](int x, int y) { return (x + y) % 2 ? clBlack : clWhite; };

  // At 1 bit, widths 5 and 11 both fit a 4-byte row, so the new pixels were padding bits before
  // and must be set to white. At 24 bits the row grows from 16 to 36 bytes, so the old rows have
  // to move.
  bitmap.SetSize(11, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x)
      ASSERT_EQ(bitmap.Pixel(x, y), x < 5 && y < 3 ? checker(x, y) : clWhite) << x << "," << y;

  // Shrinking must keep the top left corner, although the rows move closer together in the formats
  // where the stride gets smaller.
  bitmap.SetSize(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(bitmap.Pixel(x, y), checker(x, y));
}

INSTANTIATE_TEST_SUITE_P(Formats, FillRectAtEveryFormat, testing::ValuesIn(kAllFormats));

// Where each format puts a pixel's bits, checked byte by byte.
TEST(MemoryBitmapLayout, PixelsSitWhereAWindowsDibPutsThem) {
  // White has the highest palette index, so untouched pixels show as set bits: 0x7F is a black
  // pixel 0 followed by seven white ones. In 0xB8 pixel 8 is white, 9 black, 10 to 12 white, and
  // the three padding bits are zero. In 0x9F the red pixel has index 9 and its white neighbour 15.
  const struct {
    TPixelFormat format;
    int x;
    TColor color;
    // Offset within the row of the first byte to compare.
    std::size_t byte;
    std::vector<std::uint8_t> bytes;
    // Rows are padded to a multiple of 4 bytes: 13 pixels at 24 bits take 39 bytes and so 40, at 4
    // bits 7 bytes and so 8.
    std::size_t stride; // for width 13
  } cases[] = {
      {TPixelFormat::pf1bit, 0, clBlack, 0, {0x7F}, 4},             // leftmost pixel is the top bit
      {TPixelFormat::pf1bit, 9, clBlack, 1, {0xB8}, 4},             // pixels 13-15 are padding
      {TPixelFormat::pf4bit, 0, RGBColor(255, 0, 0), 0, {0x9F}, 8}, // high nibble is the left pixel
      {TPixelFormat::pf4bit, 3, RGBColor(0, 0, 255), 1, {0xFC}, 8},
      {TPixelFormat::pf8bit, 2, RGBColor(255, 0, 0), 2, {9}, 16},
      {TPixelFormat::pf16bit, 1, RGBColor(255, 0, 0), 2, {0x00, 0x7C}, 28}, // x1r5g5b5 LE
      {TPixelFormat::pf16bit, 1, RGBColor(0, 0, 255), 2, {0x1F, 0x00}, 28},
      {TPixelFormat::pf24bit, 1, RGBColor(1, 2, 3), 3, {3, 2, 1}, 40},    // blue, green, red
      {TPixelFormat::pf32bit, 1, RGBColor(1, 2, 3), 4, {3, 2, 1, 0}, 52}, // B, G, R, unused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << int(c.format) << " x " << c.x);
    TMemoryBitmap bitmap(13, 2, c.format);
    bitmap.SetPixel(c.x, 0, c.color);
    const std::uint8_t* row = bitmap.ScanLine(0);
    EXPECT_EQ(std::vector<std::uint8_t>(row + c.byte, row + c.byte + c.bytes.size()), c.bytes);
    // The difference also fixes the row order: row 1 must follow row 0 in memory. If it came
    // before, the cast would give a huge number and the check would fail.
    EXPECT_EQ(std::size_t(bitmap.ScanLine(1) - row), c.stride);
    EXPECT_EQ(bitmap.Pixel(c.x, 0), c.color);
  }
}

TEST(MemoryBitmapLayout, ScanLineOutsideTheBitmapThrows) {
  TMemoryBitmap bitmap(3, 2, TPixelFormat::pf32bit);
  EXPECT_THROW(bitmap.ScanLine(2), std::out_of_range);
  EXPECT_THROW(bitmap.ScanLine(-1), std::out_of_range);
  EXPECT_THROW(bitmap.Pixel(3, 0), std::out_of_range);
  // A negative size is an invalid argument, unlike a size that is merely too large, which is
  // reported as a length error.
  EXPECT_THROW(bitmap.SetSize(-1, 2), std::invalid_argument);
}

TEST(MemoryBitmap, NewBitmapIsEmptyDeviceFormatStoredAs24Bits) {
  TMemoryBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pfDevice);
  // A width without a height still counts as empty.
  bitmap.SetSize(3, 0);
  EXPECT_TRUE(bitmap.Empty());
  bitmap.SetSize(3, 1);
  EXPECT_FALSE(bitmap.Empty());
  // PixelFormat still answers pfDevice; only the storage behind it is 24 bits deep.
  EXPECT_EQ(bitmap.BitsPerPixelStored(), 24);
  EXPECT_EQ(bitmap.Pixel(2, 0), clWhite);
}

TEST(MemoryBitmap, CloneIsADeepCopy) {
  TMemoryBitmap bitmap(4, 3, TPixelFormat::pf8bit);
  bitmap.SetPixel(1, 1, RGBColor(0, 255, 0));
  // The original is changed after the copy is made and the copy is changed further down, so shared
  // pixels would show in either direction.
  auto clone = bitmap.Clone();
  bitmap.SetPixel(1, 1, clBlack);

  // The cast to a reference throws if the clone is of another type, which fails the test instead
  // of reading through a null pointer.
  auto& copy = dynamic_cast<TMemoryBitmap&>(*clone);
  EXPECT_EQ(copy.Width(), 4);
  EXPECT_EQ(copy.Height(), 3);
  EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(copy.Palette(), DefaultPalette(8));
  EXPECT_EQ(copy.Pixel(1, 1), RGBColor(0, 255, 0));
  copy.Canvas().BrushColor = clBlack;
  copy.Canvas().FillRect({0, 0, 1, 1}); // the copy draws on itself, not on the original
  EXPECT_EQ(copy.Pixel(0, 0), clBlack);
  EXPECT_EQ(bitmap.Pixel(0, 0), clWhite);
  bitmap.SetPalette({clBlack, clWhite});
  EXPECT_EQ(copy.Palette(), DefaultPalette(8));
}

// A 24-bit picture whose colours are all in the default 8-bit palette.
TMemoryBitmap& PaintSample(TMemoryBitmap& bitmap) {
  const TColor colors[] = {clBlack,
                           clWhite,
                           RGBColor(255, 0, 0),
                           RGBColor(0, 51, 102),
                           RGBColor(128, 128, 0),
                           RGBColor(38, 38, 38)};
  // Since 7 leaves 1 when divided by 6, a row steps through the six colours in order, and each row
  // starts three colours on from the one above. Row 0 starts with black and row 1 with (0, 51,
  // 102).
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      bitmap.SetPixel(x, y, colors[(x * 7 + y * 3) % 6]);
  return bitmap;
}

TEST(PixelFormatConversion, LosslessWhereTheTargetHasTheColours) {
  // The 16-bit, 4-bit and 1-bit formats are left out because they lack some of these colours: at
  // 16 bits, for example, a channel of 51 reads back as 49.
  for (TPixelFormat via : {TPixelFormat::pf32bit, TPixelFormat::pf8bit, TPixelFormat::pfDevice}) {
    SCOPED_TRACE(int(via));
    TMemoryBitmap original(9, 5, TPixelFormat::pf24bit);
    PaintSample(original);
    TMemoryBitmap converted(9, 5, TPixelFormat::pf24bit);
    PaintSample(converted);
    converted.SetPixelFormat(via);
    EXPECT_EQ(converted.PixelFormat(), via);
    converted.SetPixelFormat(TPixelFormat::pf24bit);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x)
        ASSERT_EQ(converted.Pixel(x, y), original.Pixel(x, y)) << x << "," << y;
  }
}

TEST(PixelFormatConversion, SixteenBitsKeepsFiveBitsPerChannel) {
  TMemoryBitmap bitmap(256, 1, TPixelFormat::pf32bit);
  for (int x = 0; x < 256; ++x)
    bitmap.SetPixel(x, 0, RGBColor(std::uint8_t(x), std::uint8_t(255 - x), std::uint8_t(x / 2)));
  bitmap.SetPixelFormat(TPixelFormat::pf16bit);
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  // Expands five bits to eight by repeating the top three in the low places, so that 0 stays 0 and
  // 255 stays 255. A value of 100 becomes 96 | 3 = 99.
  const auto quantized = [](int v) { return std::uint8_t(((v >> 3) << 3) | (v >> 5)); };
  for (int x = 0; x < 256; ++x)
    ASSERT_EQ(bitmap.Pixel(x, 0), RGBColor(quantized(x), quantized(255 - x), quantized(x / 2)))
        << x;
}

TEST(PixelFormatConversion, ToOneBitPicksTheNearerOfBlackAndWhite) {
  TMemoryBitmap bitmap(4, 1, TPixelFormat::pf24bit);
  bitmap.SetPixel(0, 0, RGBColor(100, 100, 100));
  bitmap.SetPixel(1, 0, RGBColor(200, 200, 200));
  // Blue has one full channel and lies nearer black; yellow below has two and lies nearer white.
  bitmap.SetPixel(2, 0, RGBColor(0, 0, 255));
  bitmap.SetPixel(3, 0, RGBColor(255, 255, 0));
  bitmap.SetPixelFormat(TPixelFormat::pf1bit);
  // The parentheses keep the macro from taking the comma inside the braces as one between its
  // arguments.
  EXPECT_EQ(bitmap.Palette(), (TPalette{clBlack, clWhite}));
  EXPECT_EQ(bitmap.Pixel(0, 0), clBlack);
  EXPECT_EQ(bitmap.Pixel(1, 0), clWhite);
  EXPECT_EQ(bitmap.Pixel(2, 0), clBlack);
  EXPECT_EQ(bitmap.Pixel(3, 0), clWhite);
}

TEST(Palette, DefaultsHoldBlackWhiteAndAColourCube) {
  EXPECT_EQ(TMemoryBitmap(1, 1, TPixelFormat::pf1bit).Palette(), (TPalette{clBlack, clWhite}));
  const TPalette vga = TMemoryBitmap(1, 1, TPixelFormat::pf4bit).Palette();
  ASSERT_EQ(vga.size(), 16u);
  EXPECT_EQ(vga.front(), clBlack);
  EXPECT_EQ(vga.back(), clWhite);
  const TPalette full = TMemoryBitmap(1, 1, TPixelFormat::pf8bit).Palette();
  ASSERT_EQ(full.size(), 256u);
  // A set, so that the test asks only that the colours are present and not at which index.
  const std::set<TColor> entries(full.begin(), full.end());
  // Steps of 51 give the six levels 0, 51, 102, 153, 204 and 255, so the cube takes 216 of the 256
  // entries.
  for (int r = 0; r < 256; r += 51)
    for (int g = 0; g < 256; g += 51)
      for (int b = 0; b < 256; b += 51)
        EXPECT_TRUE(entries.count(RGBColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b))))
            << r << "," << g << "," << b;
  EXPECT_TRUE(TMemoryBitmap(1, 1, TPixelFormat::pf24bit).Palette().empty());
}

TEST(Palette, SetPaletteRecoloursWithoutTouchingIndices) {
  TMemoryBitmap bitmap(2, 1, TPixelFormat::pf1bit);
  bitmap.SetPixel(0, 0, clBlack);
  // Pixel 0 keeps index 0 and pixel 1 index 1, which was white before, so each takes on the new
  // colour at its index.
  bitmap.SetPalette({RGBColor(0, 0, 128), RGBColor(255, 255, 0)});
  EXPECT_EQ(bitmap.Pixel(0, 0), RGBColor(0, 0, 128));
  EXPECT_EQ(bitmap.Pixel(1, 0), RGBColor(255, 255, 0));
  // An empty palette brings back the default one for the depth.
  bitmap.SetPalette({});
  EXPECT_EQ(bitmap.Palette(), DefaultPalette(1));
  // One bit can address two entries, so a third is refused.
  EXPECT_THROW(bitmap.SetPalette({clBlack, clWhite, clBlack}), std::invalid_argument);
}

TEST(Palette, IndexPastAShortPaletteReadsBlack) {
  TMemoryBitmap bitmap(2, 1, TPixelFormat::pf8bit);
  bitmap.SetPalette({clWhite, RGBColor(255, 0, 0)});
  // The indices are written straight into the row because SetPixel takes a colour and not an
  // index. The palette has two entries, so index 200 lies past its end.
  bitmap.ScanLine(0)[0] = 1;
  bitmap.ScanLine(0)[1] = 200;
  EXPECT_EQ(bitmap.Pixel(0, 0), RGBColor(255, 0, 0));
  EXPECT_EQ(bitmap.Pixel(1, 0), clBlack);
}

TEST(Palette, PaletteGivenEarlierIsUsedWhenItFits) {
  const TPalette two = {RGBColor(255, 0, 0), RGBColor(0, 0, 255)};
  TMemoryBitmap bitmap(2, 1, TPixelFormat::pf24bit);
  bitmap.SetPixel(0, 0, RGBColor(200, 0, 50));
  bitmap.SetPixel(1, 0, RGBColor(10, 0, 180));
  bitmap.SetPalette(two);
  // The two-entry palette was given while the bitmap had 24 bits and is taken up by this
  // conversion. By squared distance (200, 0, 50) is 5525 from red and 82025 from blue, so it
  // becomes red.
  bitmap.SetPixelFormat(TPixelFormat::pf8bit);
  EXPECT_EQ(bitmap.Palette(), two);
  EXPECT_EQ(bitmap.Pixel(0, 0), RGBColor(255, 0, 0));
  EXPECT_EQ(bitmap.Pixel(1, 0), RGBColor(0, 0, 255));

  // 256 entries do not fit 1 bit: black and white instead.
  TMemoryBitmap full(1, 1, TPixelFormat::pf8bit);
  full.SetPixelFormat(TPixelFormat::pf1bit);
  EXPECT_EQ(full.Palette(), DefaultPalette(1));
}

} // namespace
} // namespace qr
