/*
 * Checks the geometry of label sheets in millimetres, with Y growing down the page. GridSheet
 * turns a line of text into a page with its cells row by row, or throws with a message that names
 * the mistake. Inner gives the rectangle a label's content may use, and LayoutProblem returns a
 * message when a layout cannot work and nothing when it can. The built-in sheets must pass that
 * same check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "builtin_sheets.h"
#include "grid_spec.h"

namespace {

using qrlayout::GridSheet;

TEST(GridSpec, LabelsShareThePageBetweenEqualMarginsUnlessASizeIsGiven) {
  const qrlayout::TSheetLayout sheet = GridSheet("A4 3x8 margins 8.5,13 gap 2.5,0");
  EXPECT_DOUBLE_EQ(sheet.PageWidth, 210);
  EXPECT_DOUBLE_EQ(sheet.PageHeight, 297);
  // Stops the test here if the count is wrong, since the lines below index up to cell 23.
  ASSERT_EQ(sheet.Cells.size(), 24u);
  // (210 - 2 x 8.5 - 2 x 2.5) / 3 and (297 - 2 x 13) / 8.
  EXPECT_DOUBLE_EQ(sheet.Cells[0].Box.Width, 62.666666666666664);
  EXPECT_DOUBLE_EQ(sheet.Cells[0].Box.Height, 33.875);
  EXPECT_DOUBLE_EQ(sheet.Cells[1].Box.X, 8.5 + 62.666666666666664 + 2.5);
  EXPECT_DOUBLE_EQ(sheet.Cells[3].Box.Y, 13 + 33.875); // the second row starts the fourth label
  EXPECT_NEAR(sheet.Cells[23].Box.Right(), 210 - 8.5, 1e-9);

  const qrlayout::TSheetLayout sized =
      GridSheet("100x150 2x2 margins 5,5 size 40,60 round 2 padding 1");
  EXPECT_DOUBLE_EQ(sized.PageWidth, 100);
  // The fourth label is second in both directions: 5 + 40 = 45 across and 5 + 60 = 65 down. A
  // given size is kept, which leaves 15 mm free at the right instead of 5.
  EXPECT_EQ(sized.Cells[3].Box, (qrlayout::TRectMm{45, 65, 40, 60}));
  EXPECT_DOUBLE_EQ(sized.Cells[0].Radius, 2);
  // The padding inside each label ends up in Margin; the margins setting is the one at the page's
  // edge.
  EXPECT_DOUBLE_EQ(sized.Margin, 1);
}

TEST(GridSpec, WhatIsWrongIsSaid) {
  // Each text comes with a fragment its message must contain. Margins of 110 take 220 of 210 mm; a
  // third label of 71 mm would end at 213; a padding of 30 takes 60 from a label of 50.
  const std::pair<const char*, const char*> cases[] = {
      {"", "needs the paper and COLUMNSxROWS"},
      {"A4", "needs the paper and COLUMNSxROWS"},
      {"A44 3x8", "starts with the paper"},
      {"A4 3x", "COLUMNSxROWS"},
      {"A4 0x8", "COLUMNSxROWS"},
      {"A4 3x8 margins 5", "two lengths"},
      {"A4 3x8 gap -1,0", "two lengths"},
      {"A4 3x8 margins", "needs a value"},
      {"A4 3x8 colour red", "no setting 'colour'"},
      {"A4 3x8 margins 110,0", "leaves no room"},
      {"A4 3x8 size 71,37",
       "label 3 (142.00,0.00 mm, 71.00 x 37.00 mm) does not fit the 210.00 x 297.00 mm page"},
      {"A4 2x1 size 50,50 gap -0,0 margins 0,0 padding 30", "leaves nothing of label 1"},
  };
  for (const auto& [text, message] : cases) {
    try {
      GridSheet(text);
      // Reached only when GridSheet did not throw.
      ADD_FAILURE() << "'" << text << "' was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
          << "'" << text << "': " << e.what();
    }
  }
}

TEST(SheetLayout, AnEllipsesContentKeepsInsideItAndARingHoldsItAboveTheHole) {
  const qrlayout::TLabelCell round{{10, 10, 50, 50}, 0, qrlayout::TCellShape::Ellipse};
  const qrlayout::TRectMm inner = qrlayout::Inner(round, 1);
  // The inner rectangle's corner lies on the circle of radius 24 around (35, 35).
  EXPECT_NEAR(std::hypot(inner.X - 35, inner.Y - 35), 24, 1e-9);
  // The largest square in a circle of diameter 48 has a side of 48 / √2, about 33.9 mm.
  EXPECT_NEAR(inner.Width, 48 / std::sqrt(2.0), 1e-9);

  qrlayout::TSheetLayout cd{"cd", "", 210, 297, 0, {round}};
  EXPECT_FALSE(qrlayout::LayoutProblem(cd).has_value());
  // A hole of 15 mm: the content sits in the ring above it, clear of the
  // hole and with its top corners on the circle inside the margin.
  cd.Cells[0].Hole = 15;
  EXPECT_FALSE(qrlayout::LayoutProblem(cd).has_value());
  const qrlayout::TRectMm ring = qrlayout::Inner(cd.Cells[0], 1);
  // Hole is a diameter: half of it and the margin of 1 are kept free above the centre, so the
  // content ends at 26.5.
  EXPECT_NEAR(ring.Bottom(), 35 - 7.5 - 1, 1e-9);
  EXPECT_NEAR(ring.X + ring.Width / 2, 35, 1e-9);
  EXPECT_NEAR(std::hypot(ring.X - 35, ring.Y - 35), 24, 1e-9);
  // A thin sliver could meet the three checks above too, so the area must also be of a useful
  // size.
  EXPECT_GT(ring.Width * ring.Height, 150);
  // A hole that leaves no ring is refused.
  cd.Cells[0].Hole = 50;
  // An empty optional equals no text, so this also fails if no problem is reported.
  EXPECT_EQ(qrlayout::LayoutProblem(cd), "label 1 has a hole that leaves no room for its symbol");
}

TEST(BuiltinSheets, EachFitsA4WithTheLabelsItsNameCounts) {
  const std::vector<qrlayout::TSheetLayout> sheets = qrlayout::BuiltinSheets();
  ASSERT_EQ(sheets.size(), 6u);
  for (const qrlayout::TSheetLayout& sheet : sheets) {
    EXPECT_FALSE(qrlayout::LayoutProblem(sheet).has_value()) << sheet.Name;
    EXPECT_EQ("A4-" + std::to_string(sheet.Cells.size()), sheet.Name);
    // Filled left to right, then top to bottom.
    for (std::size_t i = 1; i < sheet.Cells.size(); ++i) {
      const auto& a = sheet.Cells[i - 1].Box;
      const auto& b = sheet.Cells[i].Box;
      // Y is compared exactly, so labels of one row must have the very same Y. Two labels at one
      // position fail as well.
      EXPECT_TRUE(b.Y > a.Y || (b.Y == a.Y && b.X > a.X)) << sheet.Name << " label " << i + 1;
    }
  }
  // The names begin with a capital A4, so this lookup has to ignore case.
  EXPECT_TRUE(qrlayout::BuiltinSheet("a4-65").has_value());
  EXPECT_FALSE(qrlayout::BuiltinSheet("A4-25").has_value());
}

} // namespace
