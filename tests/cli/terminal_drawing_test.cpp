#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "made_symbols.h"
#include "pbm_symbols.h"
#include "terminal_drawing.h"

namespace qrcli {
namespace {

TEST(TerminalDrawing, TwoModuleRowsPerLineInHalfBlocks) {
  // Rows 1-2 give every pair of modules; row 3 has no row below it.
  const TModuleGrid grid = {
      {true, true, false, false},
      {true, false, true, false},
      {false, true, false, true},
  };
  std::ostringstream out;
  DrawSymbol(out, grid);
  EXPECT_EQ(out.str(), "\u2588\u2580\u2584 \n \u2580 \u2580\n");
}

TEST(TerminalDrawing, EverySymbolOfTheDivisionWithABlankLineBetween) {
  TSymbolSet symbols = qrclitest::MadeSymbols({"--count", "3", "abcdefghi"});
  std::ostringstream out;
  DrawInTerminal(out, symbols);
  // 29 modules with the quiet zone: 15 lines a symbol.
  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 * 15 + 2);
  EXPECT_NE(text.find("\n\n"), std::string::npos);
  // The grid of the last symbol built is the encoder's matrix inside a quiet zone.
  const TModuleGrid grid = SymbolGrid(*symbols.Encoder);
  ASSERT_EQ(grid.size(), 29u);
  EXPECT_FALSE(grid[3][3]);
  EXPECT_TRUE(grid[4][4]);                  // the finder pattern's corner
  EXPECT_EQ(symbols.Encoder->PieceNo(), 3); // every piece was built, the third last
}

TEST(PbmSymbols, TakesOneCellPerModule) {
  // Two pieces of a 4-pixel side at 2 pixels per module.
  const qr::TStringList pbm = {"P1",       "Connect Mode (Count = 2)",
                               "4 4",      "",
                               "",         " 1 1 0 0",
                               " 1 1 0 0", " 0 0 1 1",
                               " 0 0 1 1", "",
                               "",         " 0 0 0 0",
                               " 0 0 0 0", " 1 1 1 1",
                               " 1 1 1 1"};
  const std::vector<TModuleGrid> expected = {{{true, false}, {false, true}},
                                             {{false, false}, {true, true}}};
  EXPECT_EQ(SymbolsFromPbm(pbm, 2), expected);
}

TEST(PbmSymbols, RejectsTextOfAnotherShape) {
  EXPECT_THROW(SymbolsFromPbm({"P4", "x", "1 1"}, 1), std::runtime_error);
  EXPECT_THROW(SymbolsFromPbm({"P1", "x", "2 2", "", "", " 1 0"}, 1),
               std::runtime_error); // one row of two
  EXPECT_THROW(SymbolsFromPbm({"P1", "x", "2 2", "", "", " 1 0 1", " 0 1 0"}, 1),
               std::runtime_error);
}

} // namespace
} // namespace qrcli
