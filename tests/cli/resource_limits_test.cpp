// The inputs that once took minutes or gigabytes, each run in a child
// process under resource limits: CPU seconds always, and address space where
// the build has no sanitizer (which reserves terabytes of it for itself).
// A child that runs over a limit is killed by the kernel and the test fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "cli_run.h"
#include "cli_test_support.h"
#include "memory_graphics_factory.h"
#include "qrcode.h"

#if defined(__SANITIZE_ADDRESS__)
#define QRMAKER_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QRMAKER_HAS_ASAN 1
#endif
#endif

namespace qrclitest {
namespace {

#ifdef QRMAKER_HAS_ASAN
constexpr rlim_t CpuSeconds = 60; // the sanitizers slow everything down several times
#else
constexpr rlim_t CpuSeconds = 20;
#endif
constexpr rlim_t AddressSpace = rlim_t(1536) << 20; // the program and about 1 GB of work

// Runs work in a child under the limits; returns its exit status, or -signal.
int UnderLimits(const std::function<int()>& work,
                [[maybe_unused]] rlim_t addressSpace = AddressSpace) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit cpu{CpuSeconds, CpuSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef QRMAKER_HAS_ASAN
    const rlimit memory{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &memory);
#endif
    int status = 99;
    try {
      status = work();
    } catch (...) {
      status = 98;
    }
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Standard output that keeps nothing, so the child's memory is its own work.
class TDiscard : public std::streambuf {
protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

int RunDiscardingOutput(const std::vector<std::string>& args, const std::string& input = "") {
  TDiscard discard;
  std::ostream out(&discard);
  std::istringstream in(input);
  std::ostringstream err;
  return qrcli::RunCli(args, in, out, err);
}

TEST(ResourceLimits, SevenMegabytesOfLeadBytesOnEveryPieceAreRejectedQuickly) {
  TTempDir dir;
  { std::ofstream(dir / "leads", std::ios::binary) << std::string(7'000'000, '\x81'); }
  const std::string path = (dir / "leads").string();
  EXPECT_EQ(UnderLimits([&] { return RunDiscardingOutput({"-i", path, "--count", "1024"}); }), 1);
}

TEST(ResourceLimits, EndlessInputIsRefusedEarly) {
  EXPECT_EQ(UnderLimits([] { return RunDiscardingOutput({"-i", "/dev/zero", "--pbm"}); }), 2);
}

TEST(ResourceLimits, ThePbmTextOfManyLargeSymbolsIsStreamed) {
  // 100 version-40 symbols at 10 pixels a module: 680 MB of text.
  const std::string data(100 * 3000, '7');
  EXPECT_EQ(
      UnderLimits([&] {
        return RunDiscardingOutput({"-v", "40", "--count", "100", "--pxmag", "10", "--pbm", data});
      }),
      0);
}

// The address space this test program already holds, which a child starts with.
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * rlim_t(sysconf(_SC_PAGESIZE));
}

// The largest sheet: 1024 symbols of version 40 at one pixel a module,
// about eight million module runs. Each file is written as it is made, so
// no format holds the whole file, or a copy of the runs, in memory.
TEST(ResourceLimits, TheLargestSheetIsWrittenInLittleMemoryInEveryStreamedFormat) {
  TTempDir dir;
  std::string digits(7'000'000, '0');
  for (std::size_t i = 0; i < digits.size(); ++i)
    digits[i] = char('0' + (i * 7919 + i / 13) % 10);
  { std::ofstream(dir / "digits.txt", std::ios::binary) << digits; }
  const rlim_t budget = AddressSpaceInUse() + (rlim_t(640) << 20);
  for (const char* extension : {".svg", ".emf", ".wmf", ".bmp"}) {
    SCOPED_TRACE(extension);
    const std::string out = (dir / (std::string("sheet") + extension)).string();
    EXPECT_EQ(UnderLimits(
                  [&] {
                    return RunDiscardingOutput({"-i", (dir / "digits.txt").string(), "--count",
                                                "1024", "--mode", "plus", "--pxmag", "1", "-o",
                                                out});
                  },
                  budget),
              0);
    EXPECT_GT(std::filesystem::file_size(out), 40'000'000u);
  }
}

TEST(ResourceLimits, ALongCommentAtALargeSizeRendersOnlyWhatThePictureShows) {
  EXPECT_EQ(UnderLimits([] {
              qr::TMemoryGraphicsFactory graphics;
              auto code = std::make_unique<qr::TQRCode>(graphics);
              qr::TFont font;
              font.Size = 500;
              code->SetComFont(&font);
              code->SetSymbolSpaceUp(700);
              code->SetCommentUp(std::string(10'000, 'W'));
              code->SetCode("x");
              return code->SymbolDisped() ? 0 : 1;
            }),
            0);
}

TEST(ResourceLimits, ALongCommentOnManyPiecesIsLaidOutOnce) {
  EXPECT_EQ(UnderLimits([] {
              qr::TMemoryGraphicsFactory graphics;
              auto code = std::make_unique<qr::TQRCode>(graphics);
              code->SetSymbolEnabled(false);
              code->SetWidth(400);
              code->SetHeight(400);
              code->SetCode(std::string(64, 'a'));
              code->SetCount(64);
              code->SetColumn(8);
              code->SetCommentUp(std::string(100'000, 'c'));
              code->SetSymbolSpaceUp(20);
              code->SetSymbolEnabled(true);
              return code->SymbolDisped() ? 0 : 1;
            }),
            0);
}

} // namespace
} // namespace qrclitest
