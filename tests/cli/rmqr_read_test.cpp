// rMQR, which the symbol reader module does not read, read back by --read:
// every size at both levels filled to capacity from a clean picture, and
// photographed ones (turned, mirrored, made smaller, blurred, noisy, JPEG,
// light on dark, slanted);
// the Reed-Solomon decoder mends as many errors as the check codewords
// allow and refuses more.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "compact_stream.h"
#include "rmqr_reader.h"
#include "rmqr_tables.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

// Lowercase letters and digits, which only byte mode writes: n of them.
std::string Filler(std::size_t n, int seed) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i)
    text += "abcdefghijklmnopqrstuvwxyz0123456789"[(i * 7 + std::size_t(seed) * 13) % 36];
  return text;
}

TEST(RmqrRead, EverySizeAndLevelFullToCapacity) {
  TTempDir dir;
  const fs::path picture = dir / "r.png";
  for (int size = 0; size < qr::RmqrSizes; ++size) {
    const qr::TRmqrShape& shape = qr::RmqrShapes()[std::size_t(size)];
    std::string name = "R";
    name += std::to_string(shape.Height);
    name += 'x';
    name += std::to_string(shape.Width);
    for (const int level : {qr::RmqrLevelM, qr::RmqrLevelH}) {
      SCOPED_TRACE(testing::Message() << name << (level == qr::RmqrLevelM ? "-M" : "-H"));
      // Byte mode: a three-bit indicator and the count before the bytes.
      const int bytes =
          (8 * shape.Levels[std::size_t(level)].DataCodewords - 3 - shape.CountBits[2]) / 8;
      const std::string text = Filler(std::size_t(bytes), size * 2 + level);
      const TRun made =
          RunInProcess({"--symbol", "rmqr", "-v", name, "-l", level == qr::RmqrLevelM ? "M" : "H",
                        "--pxmag", "2", "-o", picture.string(), text});
      ASSERT_EQ(made.Exit, 0) << made.Err;
      const TRun read = RunInProcess({"--read", "--info", picture.string()});
      EXPECT_EQ(read.Exit, 0) << read.Err;
      EXPECT_EQ(read.Out, text);
      EXPECT_EQ(InfoValue(read, "Eclevel"), level == qr::RmqrLevelM ? "M" : "H");
    }
  }
  // Numeric, alphanumeric and Kanji segments, and an ECI header for UTF-8.
  const struct {
    std::vector<std::string> Options;
    std::string Bytes;
  } segments[] = {
      {{"-v", "R7x43", "0123456789"}, "0123456789"},
      {{"-v", "R9x59", "HELLO RMQR $%*+-./:"}, "HELLO RMQR $%*+-./:"},
      {{"-v", "R13x77", "漢字の文字列とdigits 0123"},
       "\x8a\xbf\x8e\x9a\x82\xcc\x95\xb6\x8e\x9a"
       "\x97\xf1\x82\xc6"
       "digits 0123"},
      {{"-v", "R11x43", "--charset", "utf8", "Café"}, "Caf\xc3\xa9"},
  };
  for (const auto& s : segments) {
    SCOPED_TRACE(s.Bytes);
    std::vector<std::string> options = {"--symbol", "rmqr", "-o", picture.string()};
    options.insert(options.end(), s.Options.begin(), s.Options.end());
    ASSERT_EQ(RunInProcess(options).Exit, 0);
    const TRun read = RunInProcess({"--read", picture.string()});
    EXPECT_EQ(read.Exit, 0) << read.Err;
    EXPECT_EQ(read.Out, s.Bytes);
  }
}

TEST(RmqrRead, PhotographedSymbols) {
  TTempDir dir;
  // A slight perspective: the far end a few percent shorter.
  const std::string slant = "-bordercolor white -border 30 -virtual-pixel white -distort "
                            "Perspective '0,0 0,0 %w,0 %w,%[fx:h*0.04] 0,%h 0,%h %w,%h "
                            "%w,%[fx:h*0.96]'";
  struct TCase {
    const char* Size;
    std::vector<std::string> Views;
  };
  const std::vector<std::string> views = {
      "-rotate 5",
      "-rotate 90",
      "-rotate 183 -attenuate 0.3 +noise Gaussian -quality 80",
      "-flop",
      "-resize 50%",
      "-bordercolor white -border 40 -rotate -30 -blur 0x1.2 -quality 70",
      "-negate -background black -rotate 20",
  };
  std::vector<std::string> slanted = views;
  slanted.push_back(slant);
  const TCase cases[] = {{"R7x59", slanted}, {"R13x77", slanted}, {"R17x139", slanted}};
  for (const TCase& c : cases) {
    std::string text = c.Size;
    text += " photo";
    const fs::path clean = dir / "clean.png";
    ASSERT_EQ(
        RunInProcess({"--symbol", "rmqr", "-v", c.Size, "--pxmag", "4", "-o", clean.string(), text})
            .Exit,
        0);
    for (const std::string& view : c.Views) {
      SCOPED_TRACE(testing::Message() << c.Size << " " << view);
      const fs::path photo = dir / "photo.jpg";
      const std::string command = "convert -seed 1 '" + clean.string() + "' -background white " +
                                  view + " '" + photo.string() + "'";
      ASSERT_EQ(qrtest::RunCommand(command), 0) << command;
      const TRun read = RunInProcess({"--read", photo.string()});
      EXPECT_EQ(read.Exit, 0) << read.Err;
      EXPECT_EQ(read.Out, text);
    }
  }
}

// A block of 20 data and 10 check codewords (made by the encoder): up to 5
// wrong codewords are mended wherever they lie; 6 are never "mended" into
// the block that was sent.
TEST(RmqrRead, ReedSolomonMendsUpToHalfTheCheckCodewords) {
  std::vector<std::uint8_t> sent(30, 0);
  for (std::size_t i = 0; i < 20; ++i)
    sent[i] = std::uint8_t(i * 37 + 11);
  qr::CompactErrorCorrection(sent.data(), 20, 10, sent.data() + 20);
  for (int wrong = 0; wrong <= 6; ++wrong) {
    for (int start = 0; start < 30; start += 7) {
      SCOPED_TRACE(testing::Message() << wrong << " wrong from " << start);
      std::vector<std::uint8_t> got = sent;
      for (int k = 0; k < wrong; ++k)
        got[std::size_t((start + k * 5) % 30)] ^= std::uint8_t(0x5A + k);
      const bool mended = qrread::MendBlock(got.data(), 30, 10);
      if (wrong <= 5) {
        EXPECT_TRUE(mended);
        EXPECT_EQ(got, sent);
      } else {
        EXPECT_FALSE(mended && got == sent);
      }
    }
  }
}

} // namespace
} // namespace qrclitest
