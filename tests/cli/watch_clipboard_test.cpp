// qrmaker-cli --watch-clipboard on a real X server (Xvfb, started here), with
// xclip copying text as any other program would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "cli_test_support.h"
#include "shell_command.h"
#include "vector_readers.h"
#include "xvfb_display.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

// Tests the condition every 20 ms for about ten seconds and returns as soon as it holds. The
// condition runs before the deadline is looked at, so it is tried at least once, and the steady
// clock ignores changes to the system time.
bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The text goes through a file, so quotes or other shell characters in it need no escaping and no
// newline is added. A failed assertion leaves only this function; the calling test carries on.
void CopyWithXclip(const TTempDir& dir, const std::string& utf8) {
  const std::string file = (dir / "clip").string();
  { std::ofstream(file, std::ios::binary) << utf8; }
  // xclip stays in the background to serve the selection, so its output is sent away from the
  // streams it would otherwise hold open.
  ASSERT_EQ(qrtest::RunCommand("xclip -selection clipboard -i '" + file + "' >/dev/null 2>&1"), 0);
}

// qrmaker-cli --watch-clipboard with its output streams in files; stopped
// with SIGTERM at the end (a background process does not get Ctrl+C).
class TWatchProcess {
public:
  TWatchProcess(const TTempDir& dir, std::vector<std::string> args)
      : FOut(dir / "watch.out"), FErr(dir / "watch.err") {
    args.insert(args.begin(), {QRMAKER_CLI_PATH, "--watch-clipboard"});
    FPid = fork();
    if (FPid == 0) {
      const int out = open(FOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(FErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      // The pointers refer to the strings in args, which must stay unchanged until execv. The list
      // has to end with a null pointer.
      std::vector<char*> argv;
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit leaves the child without running the test program's
      // exit handlers or flushing its copied buffers.
      _exit(127);
    }
  }
  ~TWatchProcess() {
    // The wait after the signal reaps the child. Tests declare the watch after the display and
    // directory, so it has ended before those are removed.
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  // With WNOHANG, waitpid returns 0 at once while the child has not ended.
  bool Running() const { return waitpid(FPid, nullptr, WNOHANG) == 0; }
  std::string Out() const { return FileContents(FOut); }
  std::string Err() const { return FileContents(FErr); }

private:
  fs::path FOut, FErr;
  pid_t FPid = -1;
};

// Gives an empty string when the file is missing or does not hold exactly one symbol, so it can be
// polled before the first picture exists.
std::string DecodedFile(const fs::path& png) {
  if (!fs::exists(png))
    return "";
  const std::vector<TDecoded> symbols = DecodeAll(LoadPicture(png));
  return symbols.size() == 1 ? symbols[0].Bytes : "";
}

TEST(WatchClipboard, EachLaterTextIsWrittenToTheFileAndEarlierTextIsNot) {
  qrtest::TXvfbDisplay display;
  TTempDir dir;
  CopyWithXclip(dir, "was there before");
  const fs::path png = dir / "latest.png";
  TWatchProcess watch(dir, {"-o", png.string(), "--pxmag", "3", "-l", "M"});
  // Earlier text is ignored, so nothing may be copied until the watch reports that it has begun.
  ASSERT_TRUE(WaitFor([&] {
    return watch.Err().find("watching the clipboard") != std::string::npos;
  })) << watch.Err();
  // That no file appears cannot be waited for, so the watch gets a fixed time in which a wrong
  // write would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(png)) << "the text copied before the watch is not taken";

  CopyWithXclip(dir, "first copy");
  ASSERT_TRUE(WaitFor([&] { return DecodedFile(png) == "first copy"; })) << watch.Err();
  CopyWithXclip(dir, "QRコード second");
  // Each Japanese character takes two bytes, 83 52, 81 5B and 83 68, while the Latin letters keep
  // one.
  ASSERT_TRUE(WaitFor([&] { return DecodedFile(png) == "QR\x83\x52\x81\x5B\x83\x68 second"; }))
      << "replaced completely, in Shift_JIS; " << watch.Err();

  // A text with no Shift_JIS form is reported and the watch goes on.
  CopyWithXclip(dir, "caf\u00e9");
  ASSERT_TRUE(WaitFor([&] { return watch.Err().find("U+00E9") != std::string::npos; }));
  EXPECT_TRUE(watch.Running());
  CopyWithXclip(dir, "third");
  EXPECT_TRUE(WaitFor([&] { return DecodedFile(png) == "third"; })) << watch.Err();
}

// The watch writes in a program of its own; --force reaches it too.
TEST(WatchClipboard, AReadOnlyFileIsReplacedOnlyWithForce) {
  qrtest::TXvfbDisplay display;
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "no --force");
    TTempDir dir;
    const fs::path png = dir / "latest.png";
    { std::ofstream(png) << "old"; }
    // Set only after the old content is written, since the file cannot be opened for writing
    // normally afterwards.
    fs::permissions(png, fs::perms::owner_read);
    std::vector<std::string> args = {"-o", png.string()};
    if (force)
      args.push_back("--force");
    TWatchProcess watch(dir, args);
    ASSERT_TRUE(WaitFor([&] {
      return watch.Err().find("watching the clipboard") != std::string::npos;
    })) << watch.Err();
    CopyWithXclip(dir, force ? "forced" : "refused");
    if (force) {
      EXPECT_TRUE(WaitFor([&] {
        // The content is compared first, so the text "old" is not handed to the picture loader.
        return FileContents(png) != "old" && DecodedFile(png) == "forced";
      })) << watch.Err();
      // The replacement keeps the mode of the file it replaced: readable by the owner and nothing
      // more.
      EXPECT_EQ(fs::status(png).permissions() & fs::perms::all, fs::perms::owner_read);
    } else {
      EXPECT_TRUE(WaitFor([&] {
        return watch.Err().find("cannot write " + png.string() + ": the file is read-only") !=
               std::string::npos;
      })) << watch.Err();
      EXPECT_EQ(FileContents(png), "old");
      EXPECT_TRUE(watch.Running());
    }
  }
}

TEST(WatchClipboard, WithoutAFileEachTextIsDrawnInTheTerminal) {
  qrtest::TXvfbDisplay display;
  TTempDir dir;
  TWatchProcess watch(dir, {});
  ASSERT_TRUE(
      WaitFor([&] { return watch.Err().find("watching the clipboard") != std::string::npos; }));
  CopyWithXclip(dir, "terminal");
  // The drawing may be read while it is still being written: wait for all of it.
  EXPECT_TRUE(WaitFor([&] {
    const std::vector<qrcli::TModuleGrid> grids = GridsFromHalfBlocks(watch.Out());
    // The size is tested first, so grids[0] is read only when there is a grid.
    return grids.size() == 1 && DecodeGrid(grids[0]).Bytes == "terminal";
  })) << watch.Out()
      << watch.Err();
}

TEST(WatchClipboard, DataOfItsOwnOrNoDesktopIsRefused) {
  const TRun withText = RunInProcess({"--watch-clipboard", "text"});
  EXPECT_EQ(withText.Exit, 2);
  EXPECT_NE(withText.Err.find("takes its data from the clipboard"), std::string::npos);
  // env removes both variables for this one command, leaving the test program's own environment as
  // it was.
  const int status = std::system((std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") +
                                  QRMAKER_CLI_PATH + "' --watch-clipboard 2>/dev/null")
                                     .c_str());
  // std::system returns a wait status, from which the exit code has to be extracted.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A display that is named but not there is told in one line of our own, with
// the usage exit status, not Qt's abort and its advice to reinstall.
TEST(WatchClipboard, ADisplayThatIsNotThereIsOneLineAndExitTwo) {
  // The order of the redirections matters: stderr joins the captured output first, and only then
  // is stdout discarded. The echo runs in the outer shell and adds the exit status as a second
  // line.
  const qrtest::TCommandOutput run = qrtest::CommandOutput(
      std::string("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:7391 '") + QRMAKER_CLI_PATH +
      "' --watch-clipboard 2>&1 >/dev/null; echo \"exit=$?\"");
  EXPECT_EQ(run.Out, "qrmaker-cli: cannot connect to the display :7391 to watch its clipboard\n"
                     "exit=2\n");
}

} // namespace
} // namespace qrclitest
