// The whole sheet drawn from a plan and an encoder's pieces, without a
// component: what the component's pictures and the command line both draw
// through.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fake_graphics.h"
#include "picture_rotation.h"
#include "qr_encoder.h"
#include "sheet_drawing.h"

namespace {

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// An encoder holding the data divided into count pieces.
void Divide(qr::TQREncoder& encoder, const std::string& data, int count) {
  encoder.SetMode(count > 1 ? qr::qrConnect : qr::qrSingle);
  encoder.SetCount(count);
  encoder.SetVersion(2);
  encoder.SetCode(data);
  encoder.LoadCode();
  encoder.DivideData();
  encoder.CheckParameters();
}

qr::TSheetPlan Plan(int count, int column, int pxmag) {
  qr::TSheetPlan plan;
  plan.Layout.Side = 25; // version 2
  plan.Layout.Pxmag = pxmag;
  plan.Layout.Count = count;
  plan.Layout.Column = column;
  plan.Layout.SpaceUp = 12;
  plan.Layout.SpaceLeft = 3;
  plan.BackColor = qr::TColor(0xC0F0FF);
  return plan;
}

// Pieces that build until a given piece, and then cannot.
class TPiecesUntil final : public qr::TSheetPieces {
public:
  TPiecesUntil(qr::TQREncoder& encoder, int failing) : FPieces(encoder), FFailing(failing) {}
  const qr::TModuleSource* Build(std::int32_t k) override {
    return k == FFailing ? nullptr : FPieces.Build(k);
  }

private:
  qr::TEncoderPieces FPieces;
  int FFailing;
};

class TFakeRecording final : public qr::TMetafileSheet {
public:
  TFakeRecording(qrtest::TDrawLog& log)
      : TMetafileSheet(qr::clWhite), Metafile(log, qrtest::TFakeDrawing::Kept) {}
  qrtest::TFakeMetafile Metafile;
  int Opened = 0;

protected:
  qr::TMetafile& Open(std::int32_t width, std::int32_t height) override {
    ++Opened;
    Metafile.SetSize(width, height);
    return Metafile;
  }
};

// Three pieces on a sheet of two columns, sized to fit from (5, 9): each
// cell shows its own piece's modules and its numbered comments, on the
// background painted from the picture's corner.
TEST(SheetDrawing, EveryPieceInItsCellWithItsNumberedComment) {
  qr::TQREncoder encoder;
  Divide(encoder, "three pieces of one text, in a series", 3);
  qr::TSheetPlan plan = Plan(3, 2, 2);
  plan.Comments.Up = "part";
  plan.Numbering = qr::nbrTail;
  qrtest::TDrawLog log;
  qrtest::TFakeBitmap bitmap(log, qrtest::TFakeDrawing::Kept);
  qr::TBitmapSheet target(bitmap, true, false, plan.BackColor);
  qr::TEncoderPieces pieces(encoder);
  const qr::TPoint64 origin{5, 9};
  ASSERT_EQ(qr::DrawSheet(plan, pieces, target, origin), 3);

  const qr::TSheetExtent sheet = qr::SheetExtentOf(plan.Layout);
  EXPECT_EQ(bitmap.Width(), sheet.Width + 5);
  EXPECT_EQ(bitmap.Height(), sheet.Height + 9);
  EXPECT_EQ(bitmap.Pixel(0, 0), plan.BackColor);
  std::vector<std::string> texts;
  for (const qrtest::TDrawOp& op : log)
    if (op.IsText)
      texts.push_back(op.Text);
  // The empty comment below becomes the number; with no space below, the
  // last row's number falls past the picture's edge, where nothing is drawn.
  EXPECT_EQ(texts, (std::vector<std::string>{"part 1", "1", "part 2", "2", "part 3"}));

  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(encoder.FillPiece(k) && encoder.BuildSymbol());
    const qr::TPoint64 modules =
        qr::ModulesCorner(plan.Layout, qr::CellCorner(plan.Layout, origin, k));
    for (int row = 0; row < encoder.Side(); ++row) {
      for (int col = 0; col < encoder.Side(); ++col) {
        const int x = int(modules.X) + col * 2, y = int(modules.Y) + row * 2;
        ASSERT_EQ(bitmap.Pixel(x, y) == qr::clBlack, encoder.IsDark(row, col))
            << "piece " << k << " module " << row << ", " << col;
      }
    }
  }
}

// A piece that cannot be built ends the sheet: the pieces before it stay
// drawn, a recording keeps its size, and a sheet whose first piece fails
// never starts a picture.
TEST(SheetDrawing, APieceThatCannotBeBuiltEndsTheSheet) {
  qr::TQREncoder encoder;
  Divide(encoder, "three pieces of one text, in a series", 3);
  const qr::TSheetPlan plan = Plan(3, 3, 1);
  const qr::TSheetExtent sheet = qr::SheetExtentOf(plan.Layout);
  struct TCase {
    int Failing;
    int Drawn;
    int Opened;
    int ExtraPixel; // the complete recording's extra row and column
  };
  for (const TCase c : {TCase{0, 3, 1, 1}, TCase{2, 1, 1, 0}, TCase{1, 0, 0, 0}}) {
    qrtest::TDrawLog log;
    TFakeRecording target(log);
    TPiecesUntil pieces(encoder, c.Failing);
    EXPECT_EQ(qr::DrawSheet(plan, pieces, target, {2, 4}), c.Drawn) << c.Failing;
    EXPECT_EQ(target.Opened, c.Opened) << c.Failing;
    EXPECT_FALSE(target.Metafile.Open) << c.Failing; // the recording is closed either way
    if (c.Opened == 0)
      continue;
    EXPECT_EQ(target.Metafile.Width(), sheet.Width + 2 + c.ExtraPixel) << c.Failing;
    EXPECT_EQ(target.Metafile.Height(), sheet.Height + 4 + c.ExtraPixel) << c.Failing;
  }
}

// Drawn upright at TurnedSheetOrigin in a picture of the turned one's sides
// swapped, and then turned, the sheet's box starts at the corner asked for
// and fills the picture to its far edges.
TEST(SheetDrawing, TheTurnedSheetStartsAtTheCornerAskedFor) {
  const qr::TSheetExtent sheet{30, 50, 30, 50};
  const qr::TPoint64 at{5, 7};
  for (const int angle : {0, 90, 180, 270}) {
    const bool quarter = angle == 90 || angle == 270;
    const int width = int(at.X + (quarter ? sheet.Height : sheet.Width));
    const int height = int(at.Y + (quarter ? sheet.Width : sheet.Height));
    qrtest::TFakeFactory factory;
    auto upright = factory.NewBitmap();
    upright->SetSize(quarter ? height : width, quarter ? width : height);
    const qr::TPoint64 o = qr::TurnedSheetOrigin(sheet, at, angle, width, height);
    upright->Canvas().BrushColor = qr::clWhite;
    upright->Canvas().FillRect({0, 0, upright->Width(), upright->Height()});
    upright->Canvas().BrushColor = qr::clBlack;
    upright->Canvas().FillRect(
        {int(o.X), int(o.Y), int(o.X + sheet.Width), int(o.Y + sheet.Height)});
    auto turned = angle == 0 ? std::move(upright) : qr::TurnedBitmap(*upright, angle, factory);
    auto& picture = dynamic_cast<qrtest::TFakeBitmap&>(*turned);
    ASSERT_EQ(picture.Width(), width);
    ASSERT_EQ(picture.Height(), height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(picture.Pixel(x, y) == qr::clBlack, x >= at.X && y >= at.Y)
            << angle << ": " << x << ", " << y;
    }
  }
}

TEST(SheetDrawing, ASheetPast32BitsIsRefusedNamingItsSizes) {
  const qr::TSheetExtent fits{100, 100, Int32Max, Int32Max};
  EXPECT_NO_THROW(qr::CheckSheetFits(fits, {0, 0}, false));
  EXPECT_NO_THROW(qr::CheckSheetFits(fits, {1, 1}, false)); // not sized to the sheet
  EXPECT_THROW(qr::CheckSheetFits(fits, {1, 0}, true), qr::EQRSheetSizeError);
  try {
    qr::CheckSheetFits({Int32Max + 1, 10, Int32Max + 1, 10}, {3, 4}, false);
    FAIL() << "a cell past 32 bits was accepted";
  } catch (const qr::EQRSheetSizeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the sheet of 2147483648 x 10 pixels (cells of 2147483648 x 10) "
              "at (3, 4) is too large for a picture");
  }
}

} // namespace
