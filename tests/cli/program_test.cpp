// The built program itself: exit status through the process, standard streams wired up.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "cli_test_support.h"

namespace qrclitest {
namespace {

struct TProcessRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// Runs the shell command line after the program's path, with input on its standard input.
TProcessRun RunProgram(const std::string& arguments, const std::string& input = "") {
  TTempDir dir;
  { std::ofstream(dir / "in", std::ios::binary) << input; }
  const std::string command = std::string("'") + QRMAKER_CLI_PATH + "' " + arguments + " <'" +
                              (dir / "in").string() + "' >'" + (dir / "out").string() + "' 2>'" +
                              (dir / "err").string() + "'";
  const int status = std::system(command.c_str());
  TProcessRun run;
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = FileContents(dir / "out");
  run.Err = FileContents(dir / "err");
  return run;
}

TEST(Program, ExitStatusReachesTheShell) {
  struct TCase {
    std::string Arguments;
    int Exit;
  };
  const TCase cases[] = {
      {"--version", 0},
      {"hello", 0},
      {"-v 1 -l H 012345678901234567", 1},
      {"--bogus", 2},
      {"-o /nonexistent-dir/x.png x", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arguments);
    EXPECT_EQ(RunProgram(c.Arguments).Exit, c.Exit);
  }
}

TEST(Program, ReadsStandardInputAndDrawsInTheTerminal) {
  const std::string bytes("from\0stdin\xff", 11);
  const TProcessRun run = RunProgram("-i - --info", bytes);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(run.Err.find("Len=11\n"), std::string::npos) << run.Err;
  const auto grids = GridsFromHalfBlocks(run.Out);
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(DecodeGrid(grids[0]).Bytes, bytes);
}

} // namespace
} // namespace qrclitest
