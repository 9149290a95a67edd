/*
 * Records drawing calls, checks the operations kept from them, and replays those onto memory
 * bitmaps to compare pixels. Record() hands out a canvas, drawing goes to that canvas, and only
 * its destruction puts the operations into the picture. Recordings that are read back therefore
 * sit in their own braces or use a temporary canvas; Ops() or a replay before that point would
 * give the former content. The last test checks that the factory makes these same bitmap and
 * picture classes.
 */
#include "recorded_metafile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "memory_bitmap.h"
#include "memory_graphics_factory.h"
#include "sjis.h"

namespace qr {
namespace {

// The same drawing, done once on a canvas given to it.
void DrawSample(TCanvas& canvas) {
  // Setting the brush or font makes no operation of its own; the sample yields three, fill, text
  // and fill, and each must carry the state that was set when it was drawn.
  canvas.BrushColor = RGBColor(10, 20, 30);
  canvas.FillRect({1, 2, 30, 12});
  canvas.BrushColor = clWhite;
  canvas.Font.Name = Utf8ToShiftJis("ＭＳ Ｐゴシック");
  canvas.Font.Size = 11;
  canvas.Font.Color = RGBColor(200, 0, 0);
  canvas.TextOut(4, 14, Utf8ToShiftJis("QR コード"));
  canvas.BrushColor = clBlack;
  canvas.FillRect({50, 0, 52, 40});
}

// Compares whole rows, a stride at a time. Only the height and stride of a are used, so both
// bitmaps must have the same size and pixel format, or memory outside the rows of b could be read.
bool SamePixels(const TMemoryBitmap& a, const TMemoryBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), a.Stride()) != 0)
      return false;
  return true;
}

TEST(RecordedMetafile, KeepsTheOperationsWithTheirBrushAndFontOnceRecordingEnds) {
  TRecordedMetafile picture;
  {
    auto canvas = picture.Record();
    DrawSample(*canvas);
    EXPECT_TRUE(picture.Ops().empty()) << "content changes only when the recording ends";
  }
  const auto& ops = picture.Ops();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].Kind, TMetafileOp::TKind::FillRect);
  EXPECT_EQ(ops[0].BrushColor, RGBColor(10, 20, 30));
  EXPECT_EQ(ops[0].Rect.Right, 30);
  EXPECT_EQ(ops[1].Kind, TMetafileOp::TKind::TextOut);
  EXPECT_EQ(ops[1].Text, Utf8ToShiftJis("QR コード"));
  EXPECT_EQ(ops[1].BrushColor, clWhite);
  EXPECT_EQ(ops[1].Font.Color, RGBColor(200, 0, 0));
  EXPECT_EQ(ops[2].BrushColor, clBlack);

  { picture.Record()->FillRect({0, 0, 1, 1}); }
  EXPECT_EQ(picture.Ops().size(), 1u) << "a new recording replaces the old one";
}

TEST(RecordedMetafile, ReplayDrawsWhatDirectDrawingDraws) {
  TRecordedMetafile picture;
  // The temporary canvas dies at the end of this statement, so the recording is complete before
  // the replay below.
  DrawSample(*picture.Record());

  TMemoryBitmap direct(80, 40, TPixelFormat::pf32bit), replayed(80, 40, TPixelFormat::pf32bit);
  DrawSample(direct.Canvas());
  picture.ReplayOnto(replayed.Canvas());
  EXPECT_TRUE(SamePixels(direct, replayed));

  TMemoryBitmap shifted(80, 40, TPixelFormat::pf32bit);
  picture.ReplayOnto(shifted.Canvas(), 5, 3);
  // The first fill starts at (1, 2), so moved by (5, 3) it starts at (6, 5); the pixel at (5, 5),
  // just left of it, must stay white.
  EXPECT_EQ(shifted.Pixel(1 + 5, 2 + 3), RGBColor(10, 20, 30));
  EXPECT_EQ(shifted.Pixel(1 + 4, 2 + 3), clWhite);
  // The bar's columns 50 and 51 move to 55 and 56, and its rows 0 to 39 to 3 to 42. Row 39 is the
  // last in the bitmap, so the rest must be clipped.
  EXPECT_EQ(shifted.Pixel(51 + 5, 39), clBlack);
}

// A 2 x 2 image drawn over 6 x 4 pixels: each image pixel takes the
// picture pixels whose middles fall in it (3 x 2 each).
TEST(RecordedMetafile, KeepsAnImageWholeAndReplaysItAsItsPixels) {
  const TColor a = RGBColor(200, 0, 0), b = RGBColor(0, 0, 200), c = RGBColor(0, 150, 0);
  // The pixels run row by row from the top: a b, then c a.
  auto image = std::make_shared<TPixelImage>(TPixelImage{2, 2, {a, b, c, a}});
  TRecordedMetafile picture;
  {
    auto canvas = picture.Record();
    canvas->BrushColor = clBlack;
    canvas->FillRect({0, 0, 1, 1});
    canvas->DrawImage({2, 1, 8, 5}, image);
    canvas->DrawImage({9, 9, 9, 12}, image); // an empty box draws nothing
    canvas->FillRect({9, 0, 10, 1});
  }
  const TMetafileOps& ops = picture.Ops();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_TRUE(ops.IsImage(1));
  EXPECT_FALSE(ops.IsFill(1));
  EXPECT_EQ(ops[1].Kind, TMetafileOp::TKind::Image);
  EXPECT_EQ(ops[1].Image, image) << "kept, not copied";
  EXPECT_EQ(ops.ImageCount(), 1u);
  EXPECT_EQ(ops.TextCount(), 0u);
  EXPECT_EQ(ops.FillColor(2), clBlack) << "the fill after the image keeps its brush";
  const auto copy = picture.Clone();
  // Shared pointers compare by address, so the clone must refer to the very same image object, not
  // to an equal one.
  EXPECT_EQ(static_cast<const TRecordedMetafile&>(*copy).Ops()[1].Image, image);

  TMemoryBitmap replayed(12, 8, TPixelFormat::pf32bit);
  replayed.Canvas().BrushColor = clWhite;
  replayed.Canvas().FillRect({0, 0, 12, 8});
  picture.ReplayOnto(replayed.Canvas());
  // The box {2, 1, 8, 5} gives columns 2 to 4 to the image's left column and 5 to 7 to its right
  // one, rows 1 and 2 to its upper row and 3 and 4 to its lower one. The two K are the fills.
  const std::string rows[] = {"K........K..", "..aaabbb....", "..aaabbb....",
                              "..cccaaa....", "..cccaaa....", "............"};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 12; ++x) {
      const char want = rows[y][std::size_t(x)];
      const TColor colour = want == 'K'   ? clBlack
                            : want == 'a' ? a
                            : want == 'b' ? b
                            : want == 'c' ? c
                                          : clWhite;
      EXPECT_EQ(replayed.Pixel(x, y), colour) << x << ", " << y;
    }
  }
}

TEST(RecordedMetafile, ReplayLeavesTheTargetBrushAndFontAsTheyWere) {
  TRecordedMetafile picture;
  DrawSample(*picture.Record());
  TMemoryBitmap target(10, 10);
  // The sample itself sets other brush colours and font size 11, so state left behind by the
  // replay would show up here.
  target.Canvas().BrushColor = RGBColor(1, 2, 3);
  target.Canvas().Font.Size = 33;
  picture.ReplayOnto(target.Canvas());
  EXPECT_EQ(target.Canvas().BrushColor, RGBColor(1, 2, 3));
  EXPECT_EQ(target.Canvas().Font.Size, 33);
}

TEST(RecordedMetafile, RecordingCanvasMeasuresLikeTheBitmapCanvas) {
  TRecordedMetafile picture;
  auto recording = picture.Record();
  TMemoryBitmap bitmap(1, 1);
  for (TCanvas* canvas : {recording.get(), &bitmap.Canvas()}) {
    canvas->Font.Name = Utf8ToShiftJis("ＭＳ ゴシック");
    canvas->Font.Size = 15;
  }
  const std::string text = Utf8ToShiftJis("幅 width");
  EXPECT_EQ(recording->TextWidth(text), bitmap.Canvas().TextWidth(text));
  EXPECT_EQ(recording->TextHeight(text), bitmap.Canvas().TextHeight(text));
  // Without this, two canvases that both measured 0 would pass.
  EXPECT_GT(recording->TextWidth(text), 0);
}

TEST(RecordedMetafile, SizeAndCloneAreIndependent) {
  TRecordedMetafile picture;
  EXPECT_TRUE(picture.Empty());
  picture.SetSize(40, 20);
  DrawSample(*picture.Record());
  auto clone = picture.Clone();
  { picture.Record(); } // empties the original
  picture.SetSize(1, 1);
  // Clone() returns a more general type; a cast to a reference throws on the wrong class instead
  // of giving null.
  auto& copy = dynamic_cast<TRecordedMetafile&>(*clone);
  EXPECT_EQ(copy.Width(), 40);
  EXPECT_EQ(copy.Height(), 20);
  EXPECT_EQ(copy.Ops().size(), 3u);
  EXPECT_TRUE(picture.Ops().empty());
  EXPECT_THROW(picture.SetSize(-1, 0), std::invalid_argument);
}

TEST(MemoryGraphicsFactory, MakesMemoryBitmapsAndRecordedPictures) {
  TMemoryGraphicsFactory factory;
  auto bitmap = factory.NewBitmap();
  auto picture = factory.NewMetafile();
  EXPECT_NE(dynamic_cast<TMemoryBitmap*>(bitmap.get()), nullptr);
  EXPECT_NE(dynamic_cast<TRecordedMetafile*>(picture.get()), nullptr);
  EXPECT_TRUE(bitmap->Empty());
  EXPECT_TRUE(picture->Empty());
}

} // namespace
} // namespace qr
