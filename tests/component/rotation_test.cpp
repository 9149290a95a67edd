/*
 * Checks that quarter turns and mirroring move each pixel of a bitmap to its new place, at depths
 * from 1 to 32 bits. SetRaw packs stored values straight into the scan lines of a source bitmap,
 * the picture functions return new bitmaps, and Rows reads those back through Raw. Pixels are
 * compared as stored numbers rather than as colours, so a failure points at how bits and bytes
 * were moved.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "memory_bitmap.h"
#include "memory_graphics_factory.h"
#include "picture_rotation.h"

namespace {

using qr::TPixelFormat;

// The leftmost pixel sits in a byte's highest bits: at 1 bit, x = 9 is read from byte 1 after a
// shift right by 6.
std::uint32_t Raw(const qr::TBitmap& b, int x, int y) {
  const std::uint8_t* row = b.ScanLine(y);
  switch (qr::BitsPerPixel(b.PixelFormat())) {
  case 1:
    return (row[x / 8] >> (7 - x % 8)) & 1;
  case 4:
    return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
  default: {
    // Starts at zero because at 8, 16 and 24 bits the copy fills only some of its bytes.
    std::uint32_t v = 0;
    std::memcpy(&v, row + x * (qr::BitsPerPixel(b.PixelFormat()) / 8),
                qr::BitsPerPixel(b.PixelFormat()) / 8);
    return v;
  }
  }
}

void SetRaw(qr::TBitmap& b, int x, int y, std::uint32_t v) {
  std::uint8_t* row = b.ScanLine(y);
  switch (qr::BitsPerPixel(b.PixelFormat())) {
  case 1:
    // Clears the pixel's bit before setting it, so its neighbours in the byte keep their values; a
    // v other than zero counts as 1.
    row[x / 8] =
        static_cast<std::uint8_t>((row[x / 8] & ~(0x80 >> x % 8)) | (v ? 0x80 >> x % 8 : 0));
    break;
  case 4: {
    const int shift = x % 2 ? 0 : 4;
    // v is not masked, so it must fit 4 bits: at an odd x, where the shift is 0, a larger value
    // would spill into the left neighbour's half.
    row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & ~(0xF << shift)) | (v << shift));
    break;
  }
  default:
    std::memcpy(row + x * (qr::BitsPerPixel(b.PixelFormat()) / 8), &v,
                qr::BitsPerPixel(b.PixelFormat()) / 8);
  }
}

std::vector<std::vector<std::uint32_t>> Rows(const qr::TBitmap& b) {
  std::vector<std::vector<std::uint32_t>> rows(static_cast<size_t>(b.Height()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      rows[size_t(y)].push_back(Raw(b, x, y));
  return rows;
}

using TRows = std::vector<std::vector<std::uint32_t>>;

// The 3 x 2 picture "a b c / d e f" at every depth, with values that fit the depth.
TEST(Rotation, ThreeByTwoAtEveryDepth) {
  qr::TMemoryGraphicsFactory factory;
  for (const TPixelFormat pf :
       {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf16bit,
        TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    const int bpp = qr::BitsPerPixel(pf);
    SCOPED_TRACE(bpp);
    // a..f: distinct where the depth allows; 1 bit holds a pattern instead.
    const std::uint32_t a = 1, b = bpp == 1 ? 0 : 2, c = bpp == 1 ? 0 : 3, d = bpp == 1 ? 0 : 4,
                        e = bpp == 1 ? 1 : 5, f = bpp == 1 ? 1 : (bpp >= 16 ? 0x7ABC : 6);
    auto source = factory.NewBitmap();
    source->SetPixelFormat(pf);
    source->SetSize(3, 2);
    const std::uint32_t values[2][3] = {{a, b, c}, {d, e, f}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        SetRaw(*source, x, y, values[y][x]);
    const qr::TPalette palette = source->Palette();

    auto turned90 = qr::TurnedBitmap(*source, 90, factory);
    // A turn by 90 is clockwise: (x, y) goes to (height - 1 - y, x), so a at (0, 0) lands at (1,
    // 0).
    EXPECT_EQ(Rows(*turned90), (TRows{{d, a}, {e, b}, {f, c}}));
    EXPECT_EQ(turned90->PixelFormat(), pf);
    EXPECT_EQ(turned90->Palette(), palette);
    EXPECT_EQ(Rows(*qr::TurnedBitmap(*source, 270, factory)), (TRows{{c, f}, {b, e}, {a, d}}));
    EXPECT_EQ(Rows(*qr::TurnedBitmap(*source, 180, factory)), (TRows{{f, e, d}, {c, b, a}}));
    EXPECT_EQ(Rows(*qr::MirroredBitmap(*source, factory)), (TRows{{c, b, a}, {f, e, d}}));
  }
}

TEST(Rotation, OneBitRowsSpanTwoBytes) {
  qr::TMemoryGraphicsFactory factory;
  auto source = factory.NewBitmap();
  source->SetPixelFormat(TPixelFormat::pf1bit);
  source->SetSize(10, 2);
  for (int x = 0; x < 10; ++x)
    SetRaw(*source, x, 0, 0);
  for (int x = 0; x < 10; ++x)
    SetRaw(*source, x, 1, 1);
  SetRaw(*source, 8, 0, 1); // second byte, most significant bit
  auto mirrored = qr::MirroredBitmap(*source, factory);
  EXPECT_EQ(mirrored->ScanLine(0)[0], 0x40) << "pixel 8 comes to pixel 1";
  // Only the top two bits are pixels 8 and 9; the other six lie past the width of 10 and are not
  // compared.
  EXPECT_EQ(mirrored->ScanLine(0)[1] & 0xC0, 0x00);
  auto turned = qr::TurnedBitmap(*source, 90, factory);
  ASSERT_EQ(turned->Width(), 2);
  ASSERT_EQ(turned->Height(), 10);
  EXPECT_EQ(Raw(*turned, 1, 8), 1u) << "source (8, 0) goes to (1, 8)";
  EXPECT_EQ(Raw(*turned, 1, 9), 0u);
  EXPECT_EQ(Raw(*turned, 0, 9), 1u);
  // Four quarter turns give the picture back.
  auto back = qr::TurnedBitmap(
      *qr::TurnedBitmap(*qr::TurnedBitmap(*turned, 90, factory), 90, factory), 90, factory);
  EXPECT_EQ(Rows(*back), Rows(*source));
}

} // namespace
