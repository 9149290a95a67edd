// qrmaker-cli --batch: whole runs in-process, their files read back with
// zxing-cpp, and the same files and messages whatever the number of threads.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "cli_run.h"
#include "cli_test_support.h"
#include "sjis.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  // The map sorts by name, so two folders with the same files compare equal in whatever order
  // directory_iterator, which promises none, lists them.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = FileContents(entry.path());
  return files;
}

// Lines of every kind: made, not fitting the version, a character with no
// Shift_JIS form (made in UTF-8), malformed UTF-8, empty (skipped), a CR LF line end, and
// enough plain lines that the threads take turns.
std::string MixedLines() {
  std::string lines = "ITEM-0001\r\n"
                      "https://example.com/inventory/item/2\n"
                      "\n" +
                      std::string(200, 'A') + "\n" +
                      "caf\xc3\xa9 \xf0\x9f\x98\x80\n"
                      "\xff bad\n"
                      "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf\n";
  for (int n = 8; n <= 40; ++n)
    lines += "label " + std::to_string(n) + "\n";
  return lines;
}

const std::string MixedMessages =
    "qrmaker-cli: line 4: piece 1 of 1 does not fit version 3-M (200 bytes); fits 8-M\n"
    "qrmaker-cli: line 6: the line is not UTF-8 as the file is: invalid UTF-8 byte 0xFF at "
    "position 1\n";

struct TBatchResult {
  TRun Run;
  std::map<std::string, std::string> Files;
};

// Runs one batch in a folder of its own. The input lies beside out/, not in it, so Files holds
// just what the run wrote. The pictures are returned as bytes because dir goes out of scope with
// this function.
TBatchResult RunBatch(const std::string& lines, std::vector<std::string> options) {
  TTempDir dir;
  WriteFile(dir / "lines.txt", lines);
  fs::create_directory(dir / "out");
  std::vector<std::string> args = {"--batch", (dir / "lines.txt").string(), "-o",
                                   (dir / "out/label-{n}.png").string()};
  args.insert(args.end(), options.begin(), options.end());
  TBatchResult result{RunInProcess(args), {}};
  result.Files = FilesIn(dir / "out");
  return result;
}

TEST(Batch, TheSameFilesAndMessagesWithOneThreadOrMore) {
  // The one-thread run is held to fixed values and then serves as the reference for the runs with
  // more threads.
  const TBatchResult one = RunBatch(MixedLines(), {"-v", "3", "-l", "M", "--jobs", "1"});
  EXPECT_EQ(one.Run.Exit, 2); // the highest status of any line
  EXPECT_EQ(one.Run.Err, MixedMessages);
  EXPECT_EQ(one.Run.Out, "");
  ASSERT_EQ(one.Files.size(), 37u); // 40 lines, one empty, two bad
  for (const char* jobs : {"2", "3", "8"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const TBatchResult more = RunBatch(MixedLines(), {"-v", "3", "-l", "M", "--jobs", jobs});
    EXPECT_EQ(more.Run.Exit, one.Run.Exit);
    // Equal text means the messages come in line order, 4 before 6, and not in the order in which
    // threads finish.
    EXPECT_EQ(more.Run.Err, one.Run.Err);
    // A failing EXPECT_EQ would print the PNG bytes of both maps, so the comparison is made inside
    // EXPECT_TRUE.
    EXPECT_TRUE(more.Files == one.Files);
  }
}

TEST(Batch, EachFileReadsBackAsItsLine) {
  const TBatchResult result = RunBatch(MixedLines(), {"-l", "H", "--pxmag", "2"});
  const std::map<std::string, std::string> expected = {
      {"label-1.png", "ITEM-0001"},
      {"label-2.png", "https://example.com/inventory/item/2"},
      {"label-7.png", qr::Utf8ToShiftJis("\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1"
                                         "\xe3\x81\xaf")},
      {"label-40.png", "label 40"},
  };
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    // Stops here when the file was not made; the at() below would throw on a missing name.
    ASSERT_EQ(result.Files.count(name), 1u);
    TTempDir dir;
    // DecodeFile takes a path, so the bytes kept in memory go back to disk first.
    WriteFile(dir / name, result.Files.at(name));
    const TDecoded decoded = DecodeFile(dir / name);
    EXPECT_TRUE(decoded.Valid);
    EXPECT_EQ(decoded.Bytes, bytes);
    EXPECT_EQ(decoded.EcLevel, "H");
  }
  // Without a fixed version the long line is made too.
  EXPECT_EQ(result.Files.count("label-4.png"), 1u);
  EXPECT_EQ(result.Files.count("label-3.png"), 0u); // the empty line
}

TEST(Batch, EveryLineTakesTheOptionsOfATextRun) {
  TTempDir dir;
  // With --binary, ~41~ stands for the byte 0x41, so the first line is written as "AB". The second
  // has no such codes and must come through unchanged.
  WriteFile(dir / "lines.txt", "~41~~42~\nplain\n");
  const TRun batch = RunInProcess({"--batch", (dir / "lines.txt").string(), "--binary", "-l", "Q",
                                   "--comment-down", "Lot 7", "-o", (dir / "{n}.png").string()});
  ASSERT_EQ(batch.Exit, 0) << batch.Err;
  const TRun single = RunInProcess({"~41~~42~", "--binary", "-l", "Q", "--comment-down", "Lot 7",
                                    "-o", (dir / "single.png").string()});
  ASSERT_EQ(single.Exit, 0) << single.Err;
  // Comparing whole files also covers what the decoder does not report, such as the caption under
  // the symbol.
  EXPECT_EQ(FileContents(dir / "1.png"), FileContents(dir / "single.png"));
  EXPECT_EQ(DecodeFile(dir / "1.png").Bytes, "AB");
  EXPECT_EQ(DecodeFile(dir / "2.png").Bytes, "plain");
}

TEST(Batch, InfoAndCheckReportEachLineInOrder) {
  TTempDir dir;
  // The empty second line makes no symbol but is still counted, so the second report below is
  // headed Line=3.
  WriteFile(dir / "lines.txt", "one\n\ntwo\n");
  for (const char* jobs : {"1", "2"}) {
    const TRun run =
        RunInProcess({"--batch", (dir / "lines.txt").string(), "--info", "--check", "--jobs", jobs,
                      "--pxmag", "1", "-o", (dir / "{n}.svg").string()});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Err);
    // Each symbol's report has 16 lines: 0 to 15 belong to "one" and 16 to 31 to "two", so index
    // 26 is the eleventh line of the second report. A check that passes adds no lines. The
    // assertion also keeps the fixed indexes below in range.
    ASSERT_EQ(lines.size(), 32u) << run.Err;
    EXPECT_EQ(lines[0], "Line=1");
    EXPECT_EQ(lines[1], "Symbol=qr");
    EXPECT_EQ(lines[2], "Version=1");
    // 25.4 mm / 96 = 0.2646 mm a pixel, shown as 0.265. The picture is 21 + 2 * 4 = 29 pixels
    // wide, and 29 * 0.2646 = 7.67 mm.
    EXPECT_EQ(lines[14], "ModuleMm=0.265") << "one pixel at 96 dpi";
    EXPECT_EQ(lines[15], "PictureMm=7.67x7.67") << "21 modules and the quiet zone: 29 pixels";
    EXPECT_EQ(lines[16], "Line=3");
    EXPECT_EQ(lines[26], "Len=3");
  }
}

TEST(Batch, NamesFilesByPatternOrFolder) {
  struct TCase {
    std::string Output; // under the test's folder
    std::vector<std::string> Files;
    std::string Magic; // the first bytes of each file
  };
  // A folder, with or without the slash at its end, gets {n}.png as the pattern. A pattern may
  // hold {n} more than once, and an ending in capitals selects the format and stays as typed in
  // the name.
  const TCase cases[] = {
      {"out/", {"out/1.png", "out/3.png"}, "\x89PNG"},
      {"out", {"out/1.png", "out/3.png"}, "\x89PNG"},
      {"out/{n}-{n}.bmp", {"out/1-1.bmp", "out/3-3.bmp"}, "BM"},
      {"out/tag{n}.svg", {"out/tag1.svg", "out/tag3.svg"}, "<?xml"},
      {"out/tag{n}.PBM", {"out/tag1.PBM", "out/tag3.PBM"}, "P4"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Output);
    TTempDir dir;
    // The last line has no line end and still counts, while the empty one is skipped, so files 1
    // and 3 are expected.
    WriteFile(dir / "lines.txt", "first\n\nthird");
    fs::create_directory(dir / "out");
    const TRun run = RunInProcess(
        {"--batch", (dir / "lines.txt").string(), "-o", (dir / "").string() + c.Output});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // The count shows that nothing was written besides the named files.
    EXPECT_EQ(FilesIn(dir / "out").size(), c.Files.size());
    for (const std::string& file : c.Files)
      EXPECT_EQ(FileContents(dir / file).substr(0, c.Magic.size()), c.Magic) << file;
  }
}

TEST(Batch, ALineNeverBecomesPartOfAPath) {
  TTempDir dir;
  fs::create_directory(dir / "out");
  // The length 8 is given because a std::string made from the bare literal would end at the NUL
  // byte.
  const std::string lines =
      "../escape.png\n/tmp/abs.png\n{n}\nsub/dir\n" + std::string("nul\0byte", 8) + "\n";
  const TRun run = RunInProcess({"--batch", "-", "-o", (dir / "out").string()}, lines);
  EXPECT_EQ(run.Exit, 0) << run.Err;
  const auto files = FilesIn(dir / "out");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files)
    names.push_back(name);
  // The names come out of the map already sorted. They are made from the line numbers alone, even
  // for the line whose text is {n}.
  EXPECT_EQ(names, (std::vector<std::string>{"1.png", "2.png", "3.png", "4.png", "5.png"}));
  EXPECT_FALSE(fs::exists(dir / "escape.png"));
  EXPECT_EQ(DecodeFile(dir / "out/1.png").Bytes, "../escape.png");
  EXPECT_EQ(DecodeFile(dir / "out/5.png").Bytes, std::string("nul\0byte", 8));
}

TEST(Batch, ReadsStandardInput) {
  TTempDir dir;
  // The CR must go with the LF, and the last line is made although the input ends without a line
  // end.
  const TRun run =
      RunInProcess({"--batch", "-", "-o", (dir / "{n}.png").string()}, "from\r\nstdin");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(DecodeFile(dir / "1.png").Bytes, "from");
  EXPECT_EQ(DecodeFile(dir / "2.png").Bytes, "stdin");
}

TEST(Batch, ALineTooLongForAnySymbolIsReportedAndTheOthersMade) {
  TTempDir dir;
  // Over the line limit, and over the data limit once read.
  const std::string lines =
      "before\n" + std::string(22'000'000, '7') + "\n" + std::string(8'000'000, '8') + "\nafter\n";
  const TRun run = RunInProcess({"--batch", "-", "-o", (dir / "{n}.png").string()}, lines);
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err, "qrmaker-cli: line 2: the line is longer than 21777408 bytes; its data could "
                     "not fit in 1024 symbols\n"
                     "qrmaker-cli: line 3: the data is longer than 7259136 bytes, more than 1024 "
                     "symbols of 7089 bytes can hold\n");
  EXPECT_EQ(DecodeFile(dir / "1.png").Bytes, "before");
  EXPECT_EQ(DecodeFile(dir / "4.png").Bytes, "after");
}

TEST(Batch, UnusableCommandLinesAreRefusedBeforeAnyWork) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;
  };
  const std::string needsOutput = "--batch writes a file for each line: give --output with {n} "
                                  "in the file name (as in label-{n}.png) or a folder, and no "
                                  "--pbm";
  // The input files f and g are not created here. A run that opened its input before checking the
  // options would report an unreadable file instead of the message expected.
  const TCase cases[] = {
      {{"--batch", "f"}, needsOutput},
      {{"--batch", "f", "--pbm", "-o", "l{n}.png"}, needsOutput},
      {{"--batch", "f", "-o", "label.png"},
       "--output with --batch needs {n}, the line number, in the file name (as in label-{n}.png) "
       "or a folder, not 'label.png'"},
      {{"--batch", "f", "-o", "l{n}.jpg"},
       "--output needs a file name ending in .bmp, .png, .pbm, .emf, .wmf, .svg, .pdf or .eps, not "
       "'l{n}.jpg'"},
      {{"--batch", "f", "-o", "l{n}.png", "text"}, "give either TEXT or --batch, not both"},
      {{"--batch", "f", "-i", "g", "-o", "l{n}.png"}, "give either --input or --batch, not both"},
      {{"--batch", "f", "--watch-clipboard", "-o", "l{n}.png"},
       "give either --watch-clipboard or --batch, not both"},
      {{"--batch", "f", "--angle", "90", "-o", "l{n}.svg"},
       "--angle cannot be used with .svg output: vector pictures are never turned or mirrored"},
      {{"--jobs", "2", "text"}, "--jobs is for --batch"},
      {{"--batch", "f", "--jobs", "0", "-o", "l{n}.png"},
       "--jobs needs a whole number from 1 to 256, not '0'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    const TRun run = RunInProcess(c.Args);
    EXPECT_EQ(run.Exit, 2);
    // A refused command line ends with the --help hint, which the messages about single lines do
    // not have.
    EXPECT_EQ(run.Err,
              "qrmaker-cli: " + c.Message + "\nTry 'qrmaker-cli --help' for more information.\n");
  }
}

TEST(Batch, AMissingFileOrFolderEndsTheRunWithStatusTwo) {
  TTempDir dir;
  const std::string missing = (dir / "none.txt").string();
  TRun run = RunInProcess({"--batch", missing, "-o", (dir / "{n}.png").string()});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err, "qrmaker-cli: cannot read " + missing + ": No such file or directory\n");

  // One missing folder is made; a folder two levels down names the parent.
  run = RunInProcess({"--batch", "-", "-o", (dir / "none/deeper/{n}.png").string()}, "x\n");
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err, "qrmaker-cli: the folder '" + (dir / "none/deeper").string() +
                         "' of the --output pattern does not exist, nor its parent '" +
                         (dir / "none").string() + "' (only the last folder is made)\n");
  // A refused run leaves nothing behind: the parent was not made on the way to the error.
  EXPECT_FALSE(std::filesystem::exists(dir / "none"));

  run = RunInProcess({"--batch", "-", "-o", (dir / "made/").string()}, "x\n");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "made/1.png"));
}

// Standard input that fails after its first bytes, as a disk or a pipe can.
class TFailingInput : public std::streambuf {
public:
  explicit TFailingInput(std::string bytes) : FBytes(std::move(bytes)) {}

protected:
  // The stream calls this when its buffer is used up. The first call hands over all the bytes at
  // once; the second throws. Returning end of file instead would look like a normal end, after
  // which an unfinished last line is made.
  int_type underflow() override {
    if (FGiven)
      throw std::system_error(EIO, std::generic_category());
    FGiven = true;
    // The get area points into FBytes, so the string must stay unchanged while the stream reads.
    // It must also hold at least one byte, since the first one is returned.
    setg(FBytes.data(), FBytes.data(), FBytes.data() + FBytes.size());
    // to_int_type keeps a byte 0xFF apart from the end-of-file value, which a plain char could
    // equal.
    return traits_type::to_int_type(FBytes[0]);
  }

private:
  std::string FBytes;
  bool FGiven = false;
};

TEST(Batch, AReadErrorEndsTheBatchAfterTheLinesBeforeIt) {
  TTempDir dir;
  TFailingInput failing("one\ntwo\nthr");
  std::istream in(&failing);
  std::ostringstream out;
  std::ostringstream err;
  // RunCli is called directly because RunInProcess takes its input as a string, which cannot fail
  // halfway.
  const int exit = qrcli::RunCli({"--batch", "-", "-o", (dir / "{n}.png").string()}, in, out, err);
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(err.str(), "qrmaker-cli: cannot read standard input: " +
                           std::generic_category().message(EIO) + "\n");
  EXPECT_EQ(DecodeFile(dir / "1.png").Bytes, "one");
  EXPECT_EQ(DecodeFile(dir / "2.png").Bytes, "two");
  EXPECT_FALSE(fs::exists(dir / "3.png")); // a line cut short by the failure is not made
}

// The built program: the status reaches the shell, and standard error that
// is not a terminal gets the messages only, never a progress line.
TEST(Batch, TheProgramReportsWithoutAProgressLineOffATerminal) {
  TTempDir dir;
  std::string lines;
  for (int n = 1; n <= 300; ++n)
    lines += n == 150 ? "\xff\n" : "https://example.com/i/" + std::to_string(n) + "\n";
  WriteFile(dir / "lines.txt", lines);
  // The single quotes keep the shell from changing the paths or {n}. Sending standard error to a
  // file is what makes it something other than a terminal.
  const std::string command = std::string("'") + QRMAKER_CLI_PATH + "' --batch '" +
                              (dir / "lines.txt").string() + "' -o '" + (dir / "{n}.png").string() +
                              "' 2>'" + (dir / "err").string() + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, and WEXITSTATUS means something only for a process that
  // exited by itself.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(
      FileContents(dir / "err"),
      "qrmaker-cli: line 150: the line is not UTF-8 as the file is: invalid UTF-8 byte 0xFF at "
      "position 1\n");
  EXPECT_EQ(DecodeFile(dir / "300.png").Bytes, "https://example.com/i/300");
}

} // namespace
} // namespace qrclitest
