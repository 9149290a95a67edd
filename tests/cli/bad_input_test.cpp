// Bad and extreme input: each ends with its exit status and a message that
// says what was wrong, and nothing is written to standard output.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "cli_run.h"
#include "cli_test_support.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

// A stream buffer whose reads or writes fail with errno error, as a full disk
// or a directory on standard input make the real ones fail.
class TFailingBuffer : public std::streambuf {
public:
  explicit TFailingBuffer(int error) : FError(error) {}

protected:
  int_type underflow() override { throw std::system_error(FError, std::generic_category()); }
  int_type overflow(int_type) override { throw std::system_error(FError, std::generic_category()); }
  std::streamsize xsputn(const char*, std::streamsize) override {
    throw std::system_error(FError, std::generic_category());
  }

private:
  int FError;
};

struct TBadCase {
  std::vector<std::string> Args;
  int Exit;
  std::string Err; // the whole of standard error
};

TEST(BadInput, EachEndsWithItsStatusAndMessage) {
  TTempDir dir;
  const std::string wide = (dir / "wide.png").string();
  const TBadCase cases[] = {
      {{"-i", "/dev/zero"},
       2,
       "qrmaker-cli: the data is longer than 7259136 bytes, more than 1024 symbols of 7089 bytes "
       "can hold\n"},
      {{"--binary", "-i", "/dev/zero"},
       2,
       "qrmaker-cli: the data is longer than 7259136 bytes, more than 1024 symbols of 7089 bytes "
       "can hold\n"},
      // 1024 cells of 979 pixels in one row, each numbered above and below:
      // 57 million pixels, but wider than PNG allows.
      {{"-o", wide, "--pxmag", "1", "--count", "1024", "--column", "1024", "-v", "1",
        "--space-left", "950", std::string(1024, 'a')},
       2,
       "qrmaker-cli: cannot write " + wide +
           ": a PNG picture is at most 1000000 pixels wide and high, and this one is 1002496 x "
           "57; a BMP file can hold it\n"},
  };
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(c.Args.front() + " " + c.Args[1]);
    const TRun run = RunInProcess(c.Args);
    EXPECT_EQ(run.Exit, c.Exit);
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Out, "");
  }
  EXPECT_FALSE(fs::exists(wide));
}

// The sheet grows to hold the comments; a comment of 130,000 W on 1024
// pieces makes it wider than 32 bits can count. Refused, not wrapped.
TEST(BadInput, ASheetGrownPastAnyPictureIsRefusedWithItsSize) {
  TTempDir dir;
  const TRun run = RunInProcess({"--count", "1024", "--column", "1024", "--font-size", "40",
                                 "--comment-up", std::string(130000, 'W'), "-o",
                                 (dir / "x.png").string(), std::string(1024, 'a')});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_TRUE(run.Err.starts_with("qrmaker-cli: the picture would be ")) << run.Err;
  EXPECT_NE(run.Err.find(" pixels, more than 100000000; "), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST(BadInput, AFailedWriteToStandardOutputIsExitTwoWithTheReason) {
  const std::vector<std::vector<std::string>> writers = {
      {"--pbm", "hello"}, {"hello"}, {"--help"}, {"--version"}};
  for (const auto& args : writers) {
    SCOPED_TRACE(args.front());
    TFailingBuffer full(ENOSPC);
    std::ostream out(&full);
    std::istringstream in;
    std::ostringstream err;
    EXPECT_EQ(qrcli::RunCli(args, in, out, err), 2);
    EXPECT_EQ(err.str(), "qrmaker-cli: cannot write standard output: No space left on device\n");
  }
}

TEST(BadInput, AReadErrorOnStandardInputIsExitTwoWithTheReason) {
  TFailingBuffer directory(EISDIR);
  std::istream in(&directory);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(qrcli::RunCli({"-i", "-"}, in, out, err), 2);
  EXPECT_EQ(err.str(), "qrmaker-cli: cannot read standard input: Is a directory\n");
  EXPECT_EQ(out.str(), "");
}

TEST(BadInput, EscapedDataIsCheckedOnceExpanded) {
  // Four characters of escape per byte: the input is allowed to be longer,
  // the data it gives is not.
  std::string text;
  for (int i = 0; i < 7259137; ++i)
    text += "~~";
  TTempDir dir;
  { std::ofstream(dir / "escaped", std::ios::binary) << text; }
  const TRun run = RunInProcess({"--binary", "-i", (dir / "escaped").string(), "--pbm"});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err, "qrmaker-cli: the data is longer than 7259136 bytes, more than 1024 symbols "
                     "of 7089 bytes can hold\n");
}

} // namespace
} // namespace qrclitest
