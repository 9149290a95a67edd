// --read of hostile and of the largest pictures, run as the real program
// under an address-space limit: a picture is refused from its header before
// its pixels are asked for, the largest accepted one is read in less than
// 400 MB, and endless input stops at the picture file limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

#include <jpeglib.h>

#include "cli_test_support.h"
#include "picture_bytes.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

struct TLimitedRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// AddressSanitizer reserves terabytes of address space as a program starts,
// so a sanitized qrmaker-cli cannot start under an address-space limit.
#ifdef __SANITIZE_ADDRESS__
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// qrmaker-cli with arguments (already quoted for the shell) under ulimit -v.
TLimitedRun RunUnderAddressLimit(const TTempDir& dir, const std::string& arguments,
                                 long kilobytes) {
  const std::string command = "ulimit -v " + std::to_string(kilobytes) + " && exec '" +
                              QRMAKER_CLI_PATH + "' " + arguments + " >'" + (dir / "out").string() +
                              "' 2>'" + (dir / "err").string() + "'";
  TLimitedRun run;
  run.Exit = qrtest::RunCommand(command);
  run.Out = FileContents(dir / "out");
  run.Err = FileContents(dir / "err");
  return run;
}

std::string BigEndian(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string LittleEndian(std::uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = std::uint32_t(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return BigEndian(std::uint32_t(data.size())) + body + BigEndian(crc);
}

// A PNG whose header claims width x height of 8-bit RGB, with 32 KB of a
// compressed stream of blank rows after it.
std::string ClaimingPng(std::uint32_t width, std::uint32_t height) {
  const std::string ihdr = BigEndian(width) + BigEndian(height) + std::string("\x08\x02\0\0\0", 5);
  const std::string rows(std::size_t(width * 3 + 1) * 40, '\0');
  std::string packed(compressBound(uLong(rows.size())), '\0');
  uLongf size = uLongf(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()));
  packed.resize(std::min<std::size_t>(size, 32 * 1024));
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", ihdr) + PngChunk("IDAT", packed) +
         PngChunk("IEND", "");
}

// A 24-bit BMP whose header claims width x height (negative: top-down) and
// holds no pixels.
std::string ClaimingBmp(std::int32_t width, std::int32_t height) {
  return "BM" + LittleEndian(54) + LittleEndian(0) + LittleEndian(54) + LittleEndian(40) +
         LittleEndian(std::uint32_t(width)) + LittleEndian(std::uint32_t(height)) +
         std::string("\x01\0\x18\0", 4) + std::string(24, '\0');
}

// Well under what any of these pictures would take, decoded.
constexpr long HeaderLimitKilobytes = 150 * 1024;
// What the program may take for any picture it accepts.
constexpr long ReadLimitKilobytes = 400 * 1024;

TEST(ReadLimits, PicturesTooLargeAreRefusedFromTheirHeaders) {
  if (UnderAddressSanitizer)
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  const TCase cases[] = {
      {"PNG 16384 x 16383", ClaimingPng(16384, 16383)},
      {"PNG 100000 x 100000", ClaimingPng(100000, 100000)},
      {"PNG 10001 x 10000", ClaimingPng(10001, 10000)},
      {"BMP 20000 x 20000 top-down", ClaimingBmp(20000, -20000)},
      {"BMP 10001 x 10000", ClaimingBmp(10001, 10000)},
      {"PGM 20000 x 20000", "P5 20000 20000 255\n"},
  };
  TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(dir / "picture", c.Bytes);
    const TLimitedRun run = RunUnderAddressLimit(dir, "--read '" + (dir / "picture").string() + "'",
                                                 HeaderLimitKilobytes);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("100000000 pixels"), std::string::npos) << run.Err;
  }
}

TEST(ReadLimits, TheLargestPictureIsReadInLessThan400Megabytes) {
  if (UnderAddressSanitizer)
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
  TTempDir dir;
  // 9716 x 9716 pixels, a symbol in the middle: decoded to colour whole it
  // would take 377 MB before the reader's own memory.
  const std::string space = "4800";
  const TRun made =
      RunInProcess({"hello", "--space-up", space, "--space-down", space, "--space-left", space,
                    "--space-right", space, "--pxmag", "4", "-o", (dir / "large.png").string()});
  ASSERT_EQ(made.Exit, 0) << made.Err;
  const TLimitedRun run = RunUnderAddressLimit(dir, "--read '" + (dir / "large.png").string() + "'",
                                               ReadLimitKilobytes);
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Out, "hello");
}

TEST(ReadLimits, EndlessInputStopsAtThePictureFileLimit) {
  if (UnderAddressSanitizer)
    GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
  TTempDir dir;
  const std::string limit = std::to_string(qrcli::MaxPictureFileBytes);
  struct TCase {
    const char* Arguments;
    const char* Name;
  };
  for (const TCase c :
       {TCase{"--read /dev/zero", "/dev/zero"}, TCase{"--read - </dev/zero", "-"}}) {
    SCOPED_TRACE(c.Arguments);
    const TLimitedRun run = RunUnderAddressLimit(dir, c.Arguments, ReadLimitKilobytes);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, std::string("qrmaker-cli: ") + c.Name + ": a picture file of more than " +
                           limit + " bytes, the most --read takes\n");
  }
}

// A JPEG of side x side pixels of one grey, in RGB or CMYK (as print
// shops send them).
std::string JpegBytes(J_COLOR_SPACE space, int side) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(side);
  info.image_height = JDIMENSION(side);
  info.input_components = space == JCS_CMYK ? 4 : 3;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(side) * std::size_t(info.input_components), 128);
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  jpeg_destroy_compress(&info);
  return bytes;
}

// A JPEG that libjpeg cannot decode is refused in libjpeg's own words: for
// one cut short in its tables, the error and the warning that caused it.
TEST(ReadLimits, JpegPicturesThatCannotBeDecodedSayWhy) {
  const std::string CutReason =
      "Invalid JPEG file structure: missing SOS marker (Premature end of JPEG file)";
  TTempDir dir;
  const std::string cmyk = (dir / "cmyk.jpg").string(), cut = (dir / "cut.jpg").string();
  WriteFile(cmyk, JpegBytes(JCS_CMYK, 16));
  WriteFile(cut, JpegBytes(JCS_RGB, 16).substr(0, 200));
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;
  };
  const TCase cases[] = {
      {{"--read", cmyk},
       cmyk + ": a JPEG picture that cannot be decoded: Unsupported color conversion request"},
      {{"--read", cut}, cut + ": a JPEG picture that cannot be decoded: " + CutReason},
      {{"--logo", cut, "-o", (dir / "x.png").string(), "text"},
       "--logo " + cut + ": a JPEG picture that cannot be decoded in colour: " + CutReason},
  };
  for (const TCase& c : cases) {
    const TRun run = RunInProcess(c.Args);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, "qrmaker-cli: " + c.Message + "\n");
  }
}

} // namespace
} // namespace qrclitest
