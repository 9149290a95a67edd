#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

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
  DrawInTerminal(out, {grid});
  EXPECT_EQ(out.str(), "\u2588\u2580\u2584 \n \u2580 \u2580\n");
}

TEST(TerminalDrawing, BlankLineBetweenSymbols) {
  const TModuleGrid dark = {{true}, {true}};
  std::ostringstream out;
  DrawInTerminal(out, {dark, dark, dark});
  EXPECT_EQ(out.str(), "\u2588\n\n\u2588\n\n\u2588\n");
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
