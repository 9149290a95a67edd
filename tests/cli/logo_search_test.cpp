// The symbol a logo is put on, from the command line: the smallest of every
// level and version that takes it (of one size, the higher level), found
// by a brute force that asks for each version and level in turn; a logo
// that raises the symbol far says so; a refused logo's --info describes the
// closest symbol that takes one, or nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

std::string WriteLogo(const TTempDir& dir) {
  const std::string path = (dir / "logo.png").string();
  EXPECT_EQ(qrtest::RunCommand("convert -size 60x40 xc:'#1040a0' '" + path + "'"), 0);
  return path;
}

const char Levels[] = "LMQH";

struct TSymbol {
  int Version = 0;
  char Level = '?';
};

TSymbol MadeSymbol(const TRun& run) {
  if (run.Exit != 0)
    return {};
  return {std::stoi(InfoValue(run, "Version")), InfoValue(run, "Eclevel")[0]};
}

TEST(LogoSearch, TheSmallestSymbolOfEveryLevelAndVersion) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  const std::string out = (dir / "x.png").string();
  const std::string url100 = "https://example.com/" + std::string(72, 'a') + "/xyz?q=1";
  struct TCase {
    std::string Text;
    int Percent;
  };
  const TCase cases[] = {
      {"HELLO", 10},          {"HELLO", 25}, {url100, 12},
      {url100, 20},           {url100, 30},  {std::string(300, '7'), 15},
      {"こんにちは世界", 18},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 20) + " at " + std::to_string(c.Percent) + " %");
    const std::string percent = std::to_string(c.Percent);
    const TSymbol searched = MadeSymbol(
        RunInProcess({"--logo", logo, "--logo-size", percent, "--info", "-o", out, c.Text}));
    // Every version in turn, every level of it, each made as asked or not at
    // all; the first version that takes the logo at some level has the
    // fewest modules, and its highest such level wins.
    TSymbol brute;
    for (int v = 1; v <= 40 && brute.Version == 0; ++v) {
      for (const char level : Levels) {
        const TSymbol made = MadeSymbol(RunInProcess({"--logo",
                                                      logo,
                                                      "--logo-size",
                                                      percent,
                                                      "-v",
                                                      std::to_string(v),
                                                      "-l",
                                                      {level},
                                                      "--info",
                                                      "-o",
                                                      out,
                                                      c.Text}));
        if (made.Version == v && made.Level == level)
          brute = made;
      }
    }
    ASSERT_NE(brute.Version, 0);
    EXPECT_EQ(searched.Version, brute.Version);
    EXPECT_EQ(searched.Level, brute.Level);
  }
}

TEST(LogoSearch, ATwelfthOnAHundredCharacterUrlStaysSmall) {
  const TTempDir dir;
  const std::string url100 = "https://example.com/" + std::string(72, 'a') + "/xyz?q=1";
  ASSERT_EQ(url100.size(), 100u);
  const TRun run = RunInProcess({"--logo", WriteLogo(dir), "--logo-size", "12", "--info", "--check",
                                 "--pxmag", "4", "-o", (dir / "x.png").string(), url100});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_LE(std::stoi(InfoValue(run, "Version")), 10);
}

// The default size follows the symbol made: asking for a level the symbol
// gets anyway changes nothing.
TEST(LogoSearch, TheDefaultSizeFollowsTheSymbolMade) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  const std::string out = (dir / "x.png").string();
  const std::string text = "https://example.com/default/logo/size";
  const TRun asked = RunInProcess({"--logo", logo, "--info", "-o", out, text});
  const TSymbol made = MadeSymbol(asked);
  ASSERT_NE(made.Version, 0) << asked.Err;
  int same = 0;
  for (const char level : Levels) {
    const TRun run = RunInProcess({"--logo", logo, "-l", {level}, "--info", "-o", out, text});
    const TSymbol symbol = MadeSymbol(run);
    if (symbol.Version == made.Version && symbol.Level == made.Level) {
      ++same;
      EXPECT_EQ(InfoValue(run, "LogoSize"), InfoValue(asked, "LogoSize")) << level;
    }
  }
  EXPECT_GE(same, 2); // the level made, asked for, and L at least
}

TEST(LogoSearch, ALogoThatRaisesTheSymbolFarSaysSo) {
  const TTempDir dir;
  const std::string text = "20 characters, no more";
  const TRun run = RunInProcess({"--logo", WriteLogo(dir), "--logo-size", "33", "--info", "-o",
                                 (dir / "x.png").string(), text});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const int version = std::stoi(InfoValue(run, "Version"));
  const TRun plain = RunInProcess({"--info", "--pbm", text});
  const std::string from = InfoValue(plain, "Version");
  EXPECT_GT(version, std::stoi(from) + 3);
  const std::string said =
      "warning: the logo at 33 % of the width raises the symbol from version " + from;
  const std::size_t at = run.Err.find(said);
  ASSERT_NE(at, std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(" to " + std::to_string(version) + "; --logo-size ", at),
            std::string::npos)
      << run.Err;
}

TEST(LogoSearch, ARefusedLogosInfoDescribesTheClosestSymbolOrNothing) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  const std::string out = (dir / "x.png").string();
  const TRun closest =
      RunInProcess({"--logo", logo, "--logo-size", "45", "-v", "3", "--info", "-o", out, "HELLO"});
  ASSERT_EQ(closest.Exit, 1);
  const std::string named = "the largest --logo-size that fits is ";
  const std::size_t at = closest.Err.find(named);
  ASSERT_NE(at, std::string::npos) << closest.Err;
  const std::string largest = std::to_string(std::stoi(closest.Err.substr(at + named.size())));
  EXPECT_EQ(InfoValue(closest, "Version"), "3");
  EXPECT_EQ(InfoValue(closest, "LogoSize"), largest);
  // That symbol is made when asked for.
  const TRun made = RunInProcess(
      {"--logo", logo, "--logo-size", largest, "-v", "3", "--info", "-o", out, "HELLO"});
  ASSERT_EQ(made.Exit, 0) << made.Err;
  EXPECT_EQ(InfoValue(made, "Eclevel"), InfoValue(closest, "Eclevel"));

  // With a margin of 8 modules version 1 takes no logo at all: nothing is described.
  const TRun none = RunInProcess({"--logo", logo, "--logo-size", "60", "--logo-margin", "8", "-v",
                                  "1", "--info", "-o", out, "HI"});
  ASSERT_EQ(none.Exit, 1);
  EXPECT_NE(none.Err.find("no --logo-size fits"), std::string::npos) << none.Err;
  EXPECT_EQ(InfoValue(none, "Version"), "(missing)");
}

} // namespace
} // namespace qrclitest
