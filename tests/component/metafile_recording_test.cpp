// The vector recording: one recording for the sheet, its order and sizes,
// picWMF recording what picEMF records, and no turn or mirror.
#include <gtest/gtest.h>

#include "component_fixture.h"

namespace {

using qrtest::TComponentFixture;
using qrtest::TDrawLog;
using qrtest::TFakeMetafile;

constexpr qr::TColor Dark = 0x123456;
constexpr qr::TColor Back = 0xABCDEF;

// A sheet of count pieces with a comment below each, recorded as a metafile.
void MakeSheet(TComponentFixture& f, int count, qr::TPictures picture) {
  f.Q->SetSymbolEnabled(false);
  f.Q->SetMatch(true);
  f.Q->SetSymbolPicture(picture);
  f.Q->SetSymbolColor(Dark);
  f.Q->SetBackColor(Back);
  f.Q->SetCommentDown("c");
  f.Q->SetNumbering(qr::nbrNone);
  f.Q->SetSymbolSpaceDown(10);
  f.Q->SetSymbolLeft(3);
  f.Q->SetSymbolTop(2);
  f.Q->SetCode("AAABBBCCC");
  if (count > 1)
    f.Q->SetCount(count);
  f.Graphics.Log.clear();
  f.Q->SetSymbolEnabled(true);
}

// The brushes of the log with runs of the same kind folded: B background or
// comment box, D dark modules, T text.
std::string Shape(const TDrawLog& log) {
  std::string shape;
  for (const qrtest::TDrawOp& op : log) {
    const char c = op.IsText ? 'T' : op.Brush == Dark ? 'D' : 'B';
    if (shape.empty() || shape.back() != c || c == 'T')
      shape += c;
  }
  return shape;
}

TEST(MetafileRecording, OneAndThreePiecesInOrderAndSize) {
  for (const int count : {1, 3}) {
    SCOPED_TRACE(count);
    TComponentFixture f;
    MakeSheet(f, count, qr::picEMF);
    ASSERT_TRUE(f.Q->SymbolDisped());
    const auto* metafile = dynamic_cast<TFakeMetafile*>(f.Q->Picture().Graphic());
    ASSERT_NE(metafile, nullptr);
    // The control holds the sheet after the (SymbolLeft, SymbolTop) margin.
    EXPECT_EQ(f.Q->Width(), 3 + count * 29); // version 1 and its quiet zone: 29 modules
    EXPECT_EQ(f.Q->Height(), 2 + 29 + 10);
    EXPECT_EQ(metafile->WidthWhenRecorded, f.Q->Width());
    EXPECT_EQ(metafile->HeightWhenRecorded, f.Q->Height());
    EXPECT_EQ(metafile->Width(), f.Q->Width() + 1);
    EXPECT_EQ(metafile->Height(), f.Q->Height() + 1);
    EXPECT_EQ(metafile->Recordings, 1);
    EXPECT_FALSE(metafile->Open);
    // The whole picture gets the background first, then each piece its runs and its comment.
    ASSERT_FALSE(f.Graphics.Log.empty());
    EXPECT_EQ(f.Graphics.Log[0].Rect.Right, f.Q->Width());
    EXPECT_EQ(f.Graphics.Log[0].Rect.Bottom, f.Q->Height());
    EXPECT_EQ(Shape(f.Graphics.Log), count == 1 ? "BDT" : "BDTDTDT");
  }
}

TEST(MetafileRecording, AnEarlyStopAtTheSecondPieceKeepsTheFirst) {
  TComponentFixture f;
  f.Q->SetEmode(0);
  f.Q->SetSymbolEnabled(false);
  f.Q->SetSymbolColor(Dark);
  f.Q->SetNumbering(qr::nbrNone);
  f.Q->SetMatch(true);
  f.Q->SetSymbolPicture(qr::picEMF);
  f.Q->SetCode("1234567A");
  f.Q->SetCount(2);
  f.Graphics.Log.clear();
  f.Q->SetSymbolEnabled(true);
  EXPECT_FALSE(f.Q->SymbolDisped());
  EXPECT_EQ(Shape(f.Graphics.Log), "BD");
  const auto* metafile = dynamic_cast<TFakeMetafile*>(f.Q->Picture().Graphic());
  ASSERT_NE(metafile, nullptr);
  EXPECT_FALSE(metafile->Open);
  EXPECT_EQ(metafile->Height(), f.Q->Height()) << "no size increase";
}

TEST(MetafileRecording, SymbolDebugOpensNoRecording) {
  TComponentFixture f;
  f.Q->SetSymbolDebug(true);
  MakeSheet(f, 3, qr::picEMF);
  EXPECT_TRUE(f.Q->SymbolDisped());
  EXPECT_TRUE(f.Graphics.Log.empty());
  EXPECT_NE(f.Q->Picture().AsBitmap(), nullptr) << "the bitmap of the run's start stays";
}

TEST(MetafileRecording, PicWmfRecordsWhatPicEmfRecords) {
  TComponentFixture emf, wmf;
  MakeSheet(emf, 3, qr::picEMF);
  MakeSheet(wmf, 3, qr::picWMF);
  ASSERT_EQ(emf.Graphics.Log.size(), wmf.Graphics.Log.size());
  for (std::size_t i = 0; i < emf.Graphics.Log.size(); ++i) {
    const qrtest::TDrawOp& a = emf.Graphics.Log[i];
    const qrtest::TDrawOp& b = wmf.Graphics.Log[i];
    EXPECT_TRUE(a.IsText == b.IsText && a.Text == b.Text && a.Brush == b.Brush &&
                a.Rect.Left == b.Rect.Left && a.Rect.Top == b.Rect.Top &&
                a.Rect.Right == b.Rect.Right && a.Rect.Bottom == b.Rect.Bottom)
        << "op " << i;
  }
  EXPECT_EQ(emf.Q->Picture().Graphic()->Width(), wmf.Q->Picture().Graphic()->Width());
}

TEST(MetafileRecording, AngleAndReverseNeitherTurnNorMirrorIt) {
  TComponentFixture plain;
  MakeSheet(plain, 1, qr::picEMF);
  for (const bool reverse : {false, true}) {
    for (const int angle : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::to_string(angle) + (reverse ? " mirrored" : ""));
      TComponentFixture f;
      f.Q->SetSymbolEnabled(false);
      f.Q->SetAngle(angle);
      f.Q->SetReverse(reverse);
      MakeSheet(f, 1, qr::picEMF);
      ASSERT_EQ(f.Graphics.Log.size(), plain.Graphics.Log.size());
      for (std::size_t i = 0; i < f.Graphics.Log.size(); ++i) {
        EXPECT_EQ(f.Graphics.Log[i].Rect.Left, plain.Graphics.Log[i].Rect.Left);
        EXPECT_EQ(f.Graphics.Log[i].Rect.Top, plain.Graphics.Log[i].Rect.Top);
      }
      EXPECT_EQ(f.Q->Width(), plain.Q->Width());
      EXPECT_NE(dynamic_cast<TFakeMetafile*>(f.Q->Picture().Graphic()), nullptr);
    }
  }
}

} // namespace
