// Micro QR pictures from qrmaker-cli read back by zxing-cpp: every size and
// level, each mode at its shortest and longest, and the program's own
// --check on the same pictures.
#include <gtest/gtest.h>

#include <string>

#include "grey_picture.h"
#include "micro_tables.h"
#include "mode_samples.h"
#include "png_file.h"
#include "shell_command.h"
#include "temp_dir.h"
#include "zxing_reader.h"

namespace {

const char* const ModeNames[] = {"numeric", "alnum", "byte", "kanji"};

// The program's output and status ("status=N" last).
std::string RunCli(const std::string& arguments) {
  return qrtest::CommandOutput(std::string(QRMAKER_CLI_PATH) + " " + arguments +
                               " 2>&1; echo status=$?")
      .Out;
}

qrtest::TDecoded ReadPng(const std::string& path) {
  const auto bitmap = qr::ReadPngFile(path);
  const qrread::TGreyPicture grey = qrread::GreyOf(*bitmap);
  return qrtest::DecodeGrey({grey.Width, grey.Height, grey.Pixels}, false, true);
}

TEST(MicroCliReadback, EverySizeLevelAndModeReadsBack) {
  qrtest::TTempDir dir;
  int read = 0;
  for (int v = 1; v <= qr::MicroVersions; ++v) {
    for (int level = 0; level <= 2; ++level) {
      if (!qr::MicroHasLevel(v, level))
        continue;
      for (const auto& sample : qrtest::ModeSamples) {
        const std::string file = (dir / "m.png").string();
        const std::string options = "--symbol micro -v M" + std::to_string(v) + " -l " +
                                    "LMQ"[level] + " --emode " + ModeNames[sample.Mode] +
                                    " --pxmag 3 -o " + file + " --check -- ";
        // Lengthen the text until the size refuses it: each length is made,
        // checked by the program and read here.
        int n = 1;
        for (;; ++n) {
          const std::string text = sample.Utf8(n);
          const std::string out = RunCli(options + "'" + text + "'");
          if (out.find("status=1") != std::string::npos)
            break;
          ASSERT_EQ(out, "status=0\n") << "M" << v << " " << sample.Name << " " << n;
          const qrtest::TDecoded d = ReadPng(file);
          EXPECT_TRUE(d.Valid) << "M" << v << "-"
                               << "LMQ"[level] << " " << sample.Name << " " << n << ": " << d.Error;
          EXPECT_EQ(d.Bytes, sample.Bytes(n)) << "M" << v << " " << sample.Name << " " << n;
          ++read;
        }
        // M1 writes digits only, M2 no bytes or Kanji.
        EXPECT_EQ(n > 1, sample.Mode == 0 || (sample.Mode == 1 && v >= 2) || v >= 3)
            << "M" << v << " " << sample.Name;
      }
    }
  }
  // The capacities of Micro QR in all modes, summed over the sizes and levels.
  EXPECT_EQ(read, 5 + (10 + 6) + (8 + 5) + (23 + 14 + 9 + 6) + (18 + 11 + 7 + 4) +
                      (35 + 21 + 15 + 9) + (30 + 18 + 13 + 8) + (21 + 13 + 9 + 5));
}

TEST(MicroCliReadback, FiveDigitsMakeAnM1) {
  qrtest::TTempDir dir;
  const std::string file = (dir / "m.png").string();
  const std::string out = RunCli("--symbol micro --info -o " + file + " 12345");
  EXPECT_NE(out.find("Symbol=micro\nVersion=M1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Width=11\nHeight=11\n"), std::string::npos) << out;
  const qrtest::TDecoded d = ReadPng(file);
  ASSERT_TRUE(d.Valid) << d.Error;
  EXPECT_EQ(d.Bytes, "12345");
}

} // namespace
