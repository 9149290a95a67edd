// The built program itself: exit status through the process, standard streams wired up.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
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
// environment: assignments put before the command ("NAME='value' ").
TProcessRun RunProgram(const std::string& arguments, const std::string& input = "",
                       const std::string& environment = "") {
  TTempDir dir;
  { std::ofstream(dir / "in", std::ios::binary) << input; }
  const std::string command = environment + "'" + QRMAKER_CLI_PATH + "' " + arguments + " <'" +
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

// Runs the program with a shell command line after its path: the caller
// chooses the redirections. Returns the exit status and standard error.
TProcessRun RunShell(const std::string& rest) {
  TTempDir dir;
  const std::string command =
      std::string("'") + QRMAKER_CLI_PATH + "' " + rest + " 2>'" + (dir / "err").string() + "'";
  const int status = std::system(command.c_str());
  TProcessRun run;
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Err = FileContents(dir / "err");
  return run;
}

TEST(Program, AFullDiskOnStandardOutputIsExitTwo) {
  for (const char* args : {"--pbm hello", "hello", "--help", "--count 3 --pbm --pxmag 10 abcdef"}) {
    SCOPED_TRACE(args);
    const TProcessRun run = RunShell(std::string(args) + " >/dev/full");
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, "qrmaker-cli: cannot write standard output: No space left on device\n");
  }
}

TEST(Program, ADirectoryOnStandardInputIsAReadError) {
  const TProcessRun run = RunShell("-i - </");
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err, "qrmaker-cli: cannot read standard input: Is a directory\n");
}

TEST(Program, OutputThroughASymbolicLinkReplacesItsTarget) {
  TTempDir dir;
  { std::ofstream(dir / "target.png") << "old"; }
  std::filesystem::create_symlink("target.png", dir / "link.png");
  const TProcessRun run = RunShell("-o '" + (dir / "link.png").string() + "' linked >/dev/null");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
  const std::vector<TDecoded> symbols = DecodeAll(LoadPicture(dir / "target.png"));
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].Bytes, "linked");
}

// Under a file size limit (ulimit -f) a file that would pass it fails its
// write with the system's reason, not the run with SIGXFSZ: its line is
// named, the old file stays, no temporary is left and the batch goes on.
TEST(Program, AFileOverTheSizeLimitFailsItsLineAndTheBatchGoesOn) {
  TTempDir dir;
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directory(out);
  { std::ofstream(out / "2.pbm") << "old"; }
  // Version 1 makes a 29 x 29 image of about 140 bytes; 1500 digits need
  // far more than the 1024 bytes allowed.
  const std::string lines = "small\n" + std::string(1500, '7') + "\ntail\n";
  const TProcessRun run = RunProgram("--batch - -o '" + (out / "{n}.pbm").string() + "'", lines,
                                     "prlimit --fsize=1024 ");
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err,
            "qrmaker-cli: line 2: cannot write " + (out / "2.pbm").string() + ": File too large\n");
  EXPECT_EQ(FileContents(out / "2.pbm"), "old");
  for (const char* name : {"1.pbm", "3.pbm"})
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out),
                          std::filesystem::directory_iterator()),
            3);
}

} // namespace
} // namespace qrclitest

namespace qrclitest {
namespace {

// --check loads the symbol reader from the library folder beside the
// program; a program copied away from it says what is missing.
// The program copied into a folder of its own, with what its module folder holds
// beside it; the shell command line after its path, its status and stderr.
struct TCopiedProgram {
  TTempDir Dir;
  std::filesystem::path Program = Dir / "bin" / "qrmaker-cli";
  std::filesystem::path Module = Dir / QRMAKER_READER_DIR / "qrmaker-zxing-reader.so";

  TCopiedProgram() {
    std::filesystem::create_directories(Program.parent_path());
    std::filesystem::create_directories(Module.parent_path());
    std::filesystem::copy_file(QRMAKER_CLI_PATH, Program);
  }
  TProcessRun Run(const std::string& arguments) const {
    const std::string command = "cd '" + Dir.Path().string() + "' && '" + Program.string() + "' " +
                                arguments + " >/dev/null 2>'" + (Dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", FileContents(Dir / "err")};
  }
};

std::filesystem::path BuiltModule() {
  return std::filesystem::path(QRMAKER_CLI_PATH).parent_path().parent_path() / QRMAKER_READER_DIR /
         "qrmaker-zxing-reader.so";
}

// A module cut short is refused before it is loaded (the loader would map
// it and die of SIGBUS on its first touch); a picture already written says so.
TEST(Program, DamagedOrMissingReaderIsNamedAndTheWrittenFileToo) {
  TCopiedProgram copy;
  const TProcessRun missing = copy.Run("--check -o x.png hello");
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_NE(missing.Err.find("qrmaker-cli: x.png was written but not checked: cannot load the "
                             "symbol reader: "),
            std::string::npos)
      << missing.Err;

  std::filesystem::copy_file(BuiltModule(), copy.Module);
  std::filesystem::resize_file(copy.Module, 8000);
  const TProcessRun damaged = copy.Run("--check --pbm hello");
  EXPECT_EQ(damaged.Exit, 2);
  EXPECT_NE(damaged.Err.find("the symbols were written but not checked: reader module damaged: "),
            std::string::npos)
      << damaged.Err;
}

// Standard output closed early by its reader, and a full standard error,
// are write errors: exit 2, with a line where one can still be written.
TEST(Program, ClosedPipesAndFullStandardErrorFailTheRun) {
  TTempDir dir;
  const std::string program = QRMAKER_CLI_PATH;
  std::string command = "bash -c \"'";
  command += program;
  command += "' --pbm --count 200 --mode plus ";
  command += std::string(4000, '7');
  command += " 2>'";
  command += (dir / "err").string();
  command += "' | head -c 10 >/dev/null; exit \\${PIPESTATUS[0]}\"";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_EQ(FileContents(dir / "err"), "qrmaker-cli: cannot write standard output: Broken pipe\n");

  std::string full = "'";
  full += program;
  full += "' --info --pbm hi >/dev/null 2>/dev/full";
  const int fullStatus = std::system(full.c_str());
  EXPECT_EQ(WIFEXITED(fullStatus) ? WEXITSTATUS(fullStatus) : -1, 2);
}

// With no usable font a comment cannot be drawn: the picture is refused
// rather than made without it, in every picture format.
TEST(Program, ACommentWithNoFontIsRefused) {
  TTempDir dir;
  {
    std::ofstream(dir / "empty.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig/>\n";
  }
  for (const char* name : {"x.png", "x.svg"}) {
    SCOPED_TRACE(name);
    const TProcessRun run =
        RunProgram("--comment-down 'テスト abc' -o '" + (dir / name).string() + "' hi", "",
                   "FONTCONFIG_FILE='" + (dir / "empty.conf").string() + "' ");
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, "qrmaker-cli: no font can draw the comment \"テスト abc\" (fontconfig "
                       "finds no usable face; check the fonts installed or --font)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / name));
  }
}

TEST(Program, CheckLoadsTheReaderBesideTheProgram) {
  EXPECT_EQ(RunProgram("--check --pbm 'read me back'").Exit, 0);

  TTempDir dir;
  const std::filesystem::path alone = dir / "bin" / "qrmaker-cli";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(QRMAKER_CLI_PATH, alone);
  std::string command = "'";
  command += alone.string();
  command += "' --check --pbm x >/dev/null 2>'";
  command += (dir / "err").string();
  command += "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_NE(FileContents(dir / "err").find("cannot load the symbol reader: "), std::string::npos)
      << FileContents(dir / "err");
}

} // namespace
} // namespace qrclitest

namespace qrclitest {
namespace {

// The program loads FreeType, fontconfig and libpng on first use rather
// than at its start: a picture with comments still has them measured and
// drawn, and reads back.
TEST(Program, DrawsCommentsWithTheLibrariesItLoadsOnFirstUse) {
  TTempDir dir;
  const std::string plain = (dir / "plain.png").string();
  const std::string commented = (dir / "commented.png").string();
  ASSERT_EQ(RunProgram("-o '" + plain + "' 'drawn late'").Exit, 0);
  const TProcessRun run =
      RunProgram("-o '" + commented + "' --comment-up 'ABC' --comment-down 'あいう' 'drawn late'");
  ASSERT_EQ(run.Exit, 0) << run.Err;

  const TGreyImage without = LoadPicture(plain);
  const TGreyImage with = LoadPicture(commented);
  EXPECT_GT(with.Height, without.Height) << "room was made for the two comments";
  // The upper comment's first rows lie well above the symbol and its quiet zone.
  int inkAbove = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < with.Width; ++x)
      inkAbove += with.At(x, y) < 128;
  EXPECT_GT(inkAbove, 0);
  const std::vector<TDecoded> decoded = DecodeAll(with);
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].Bytes, "drawn late");
}

} // namespace
} // namespace qrclitest
