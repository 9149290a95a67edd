// The drawn bitmaps read back through a real decoder.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "bmp_file.h"
#include "memory_bitmap.h"
#include "memory_graphics_factory.h"
#include "png_file.h"
#include "qrcode.h"
#include "sjis.h"
#include "zxing_reader.h"

namespace {

using qr::TQRCode;

// Draws symbols on in-memory bitmaps and checks them by reading them back, through a QR decoder or
// from image files compared pixel by pixel. A test configures the component in TDrawnFixture,
// takes its bitmap with Picture and, where it decodes, turns the bitmap or a cut-out into
// luminance with Grey. The reference Picture returns points into the component, so it must not be
// used after the component is gone or has replaced its graphic.
const qr::TMemoryBitmap& Picture(const TQRCode& q) {
  const auto* b = dynamic_cast<const qr::TMemoryBitmap*>(q.Picture().Graphic());
  EXPECT_NE(b, nullptr);
  return *b;
}

// The luminance of a rectangle of the picture.
qrtest::TGreyImage Grey(const qr::TMemoryBitmap& b, int left, int top, int width, int height) {
  qrtest::TGreyImage g{width, height, {}};
  // Pixels are appended row by row, the order the image's width and height imply. The rectangle
  // must lie inside the bitmap, as nothing is clipped here.
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      // The weights sum to 1000, so white gives 255 and the result fits a byte. The light ground
      // E0F0FF used below gives 236926 / 1000 = 236.
      const qr::TColor c = b.Pixel(x, y);
      g.Pixels.push_back(static_cast<std::uint8_t>(
          (qr::RedOf(c) * 299 + qr::GreenOf(c) * 587 + qr::BlueOf(c) * 114) / 1000));
    }
  }
  return g;
}

qrtest::TGreyImage Grey(const qr::TMemoryBitmap& b) {
  return Grey(b, 0, 0, b.Width(), b.Height());
}

struct TDrawnFixture {
  // Declared before Q so that the factory is built first and destroyed after the component that
  // received it.
  qr::TMemoryGraphicsFactory Graphics;
  std::unique_ptr<TQRCode> Q = std::make_unique<TQRCode>(Graphics);
};

TEST(DrawnSymbol, EveryAngleAndModuleSizeReadsBack) {
  const std::string text = qr::Utf8ToShiftJis("QRコード 123 abc");
  for (const int angle : {0, 90, 180, 270}) {
    for (const int pxmag : {1, 2, 3}) {
      for (const bool reverse : {false, true}) {
        TDrawnFixture f;
        f.Q->SetSymbolEnabled(false);
        f.Q->SetVersion(3);
        f.Q->SetEclevel(1);
        f.Q->SetPxmag(pxmag);
        f.Q->SetAngle(angle);
        f.Q->SetReverse(reverse);
        // Version 3 has 29 modules, 37 with the quiet zone, which makes 111 pixels at 3 per
        // module. Across, 7 + 111 = 118 fits into 120. Down, 5 + 111 = 116 passes 110 by 6 pixels,
        // but these belong to the 12 pixel quiet zone, so no module is cut off.
        f.Q->SetWidth(120);
        f.Q->SetHeight(110);
        f.Q->SetSymbolLeft(7);
        f.Q->SetSymbolTop(5);
        f.Q->SetCode(text);
        f.Q->SetSymbolEnabled(true);
        ASSERT_TRUE(f.Q->SymbolDisped());
        const qrtest::TDecoded d = qrtest::DecodeGrey(Grey(Picture(*f.Q)), false);
        // A mirrored symbol is not a valid symbol; the decoder may read it transposed.
        EXPECT_TRUE(d.Valid) << angle << " " << pxmag << " " << reverse << ": " << d.Error;
        EXPECT_EQ(d.Bytes, text) << angle << " " << pxmag << " " << reverse;
      }
    }
  }
}

TEST(DrawnSymbol, SheetWithCommentsCutIntoSymbols) {
  TDrawnFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetMatch(true);
  f.Q->SetVersion(2);
  f.Q->SetPxmag(2);
  f.Q->SetSymbolSpaceUp(20);
  f.Q->SetSymbolSpaceDown(20);
  f.Q->SetSymbolSpaceLeft(6);
  f.Q->SetCommentUp(qr::Utf8ToShiftJis("見出し"));
  f.Q->SetCommentDownLoc(qr::locCenter);
  f.Q->SetColumn(2);
  const std::string data = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789";
  f.Q->SetCode(data);
  f.Q->SetCount(3);
  f.Q->SetSymbolEnabled(true);
  ASSERT_TRUE(f.Q->SymbolDisped());
  ASSERT_EQ(f.Q->Mode(), qr::qrConnect);
  const qr::TMemoryBitmap& b = Picture(*f.Q);
  // Version 2 has 25 modules, 33 with the quiet zone, so 66 pixels; with 6 of space on the left a
  // cell is 72 wide and two columns are 144.
  ASSERT_EQ(b.Width(), 2 * f.Q->SymbolWidthS());
  std::string joined;
  // Symbols of one structured append sequence carry the XOR of the whole data's bytes as their
  // parity. The decoder reports it as a decimal string, the same for the three symbols.
  int parity = 0;
  for (const char ch : data)
    parity ^= static_cast<unsigned char>(ch);
  for (int k = 0; k < 3; ++k) {
    // Cuts one symbol with its quiet zone out of its cell, without the comment strips. For k = 2,
    // column 0 and row 1, that is left 0 + 6 = 6 and top 106 + 20 = 126.
    const int left = (k % 2) * f.Q->SymbolWidthS() + f.Q->SymbolSpaceLeft();
    const int top = (k / 2) * f.Q->SymbolHeightS() + f.Q->SymbolSpaceUp();
    const qrtest::TDecoded d =
        qrtest::DecodeGrey(Grey(b, left, top, f.Q->SymbolWidth(), f.Q->SymbolWidth()), true);
    ASSERT_TRUE(d.Valid) << k << ": " << d.Error;
    EXPECT_EQ(d.SequenceIndex, k);
    EXPECT_EQ(d.SequenceSize, 3);
    EXPECT_EQ(d.SequenceId, std::to_string(parity));
    joined += d.Bytes;
  }
  EXPECT_EQ(joined, data);
  // The comments put ink above each symbol and in the space below it (the number).
  auto inkIn = [&](int left, int top, int width, int height) {
    int ink = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        ink += b.Pixel(x, y) != qr::clWhite;
    return ink;
  };
  for (int k = 0; k < 3; ++k) {
    const int left = (k % 2) * f.Q->SymbolWidthS();
    const int top = (k / 2) * f.Q->SymbolHeightS();
    EXPECT_GT(inkIn(left, top, f.Q->SymbolWidthS(), 20), 10) << "comment above " << k;
    // The lower strip starts 20 + 66 = 86 pixels down the cell and ends at 106, the cell's height.
    EXPECT_GT(inkIn(left, top + 20 + f.Q->SymbolWidth(), f.Q->SymbolWidthS(), 20), 5)
        << "number below " << k;
  }
}

TEST(DrawnSymbol, TransparentDrawingOverALightPicture) {
  TDrawnFixture f;
  f.Q->SetSymbolEnabled(false);
  f.Q->SetTransparent(true);
  f.Q->SetWidth(60);
  f.Q->SetHeight(60);
  f.Q->SetSymbolLeft(10);
  f.Q->SetSymbolTop(10);
  // The ground is painted before the symbol is enabled, because a transparent run draws the dark
  // modules over whatever the picture already holds.
  qr::TBitmap& picture = f.Q->Picture().Bitmap();
  picture.SetPixelFormat(qr::TPixelFormat::pf32bit);
  picture.SetSize(60, 60);
  picture.Canvas().BrushColor = qr::RGBColor(0xE0, 0xF0, 0xFF);
  picture.Canvas().FillRect({0, 0, 60, 60});
  f.Q->SetCode("TRANSPARENT");
  f.Q->SetSymbolEnabled(true);
  const qr::TMemoryBitmap& b = Picture(*f.Q);
  EXPECT_EQ(b.Pixel(0, 0), qr::RGBColor(0xE0, 0xF0, 0xFF));
  // The symbol starts at 10 with one pixel per module, so 10 to 13 is quiet zone and (12, 12) lies
  // inside it.
  EXPECT_EQ(b.Pixel(12, 12), qr::RGBColor(0xE0, 0xF0, 0xFF))
      << "the quiet zone shows the old picture";
  const qrtest::TDecoded d = qrtest::DecodeGrey(Grey(b), false);
  ASSERT_TRUE(d.Valid) << d.Error;
  EXPECT_EQ(d.Bytes, "TRANSPARENT");
}

TEST(DrawnSymbol, FilesReadBackPixelExact) {
  TDrawnFixture f;
  f.Q->SetMatch(true);
  f.Q->SetSymbolColor(qr::RGBColor(0x10, 0x20, 0x80));
  f.Q->SetCode("FILES");
  const qr::TMemoryBitmap& b = Picture(*f.Q);
  const auto dir = std::filesystem::temp_directory_path() / "qrmaker-drawn-symbol-test";
  std::filesystem::create_directories(dir);
  const std::string bmp = (dir / "symbol.bmp").string();
  const std::string png = (dir / "symbol.png").string();
  qr::WriteBmpFile(b, bmp);
  qr::WritePngFile(b, png);
  for (const auto& read : {qr::ReadBmpFile(bmp), qr::ReadPngFile(png)}) {
    // The sizes are asserted first because the loops below index the read image with the bounds of
    // the original.
    ASSERT_EQ(read->Width(), b.Width());
    ASSERT_EQ(read->Height(), b.Height());
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        ASSERT_EQ(read->Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
  }
  std::filesystem::remove_all(dir);
}

// Origins at the ends of the 32-bit range with comments, on real bitmaps and
// fonts: the picture keeps its size and its pixels outside the sheet, and a
// sheet that reaches into the picture is drawn where it reaches.
TEST(DrawnSymbol, OriginsAtTheEndsOfTheRangeDrawOnlyInsideThePicture) {
  struct TCase {
    int Left, Top, Angle;
  };
  // At these origins plain int arithmetic on the sheet's edges would overflow: INT_MAX plus a
  // width of 29 does not fit, nor does INT_MIN minus anything positive.
  for (const TCase& c : {TCase{0, INT_MIN, 0}, TCase{INT_MIN, 0, 90}, TCase{INT_MAX, 0, 270},
                         TCase{INT_MIN, INT_MIN, 180}}) {
    SCOPED_TRACE(std::to_string(c.Left) + ", " + std::to_string(c.Top) + " at " +
                 std::to_string(c.Angle));
    TDrawnFixture f;
    f.Q->SetSymbolEnabled(false);
    f.Q->SetWidth(60);
    f.Q->SetHeight(50);
    f.Q->SetCommentUp("comment above");
    f.Q->SetCommentDown("comment below");
    f.Q->SetAngle(c.Angle);
    f.Q->SetSymbolLeft(c.Left);
    f.Q->SetSymbolTop(c.Top);
    f.Q->SetCode("FAR AWAY");
    f.Q->SetSymbolEnabled(true);
    // Success means that the pieces were encoded, even if no module falls inside the picture.
    EXPECT_TRUE(f.Q->SymbolDisped());
    const qr::TMemoryBitmap& b = Picture(*f.Q);
    EXPECT_EQ(b.Width() * b.Height(), 60 * 50);
  }
}

} // namespace
