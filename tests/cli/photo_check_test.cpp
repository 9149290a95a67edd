// --check of styled and coloured symbols predicts what phones read: it
// passes exactly the symbols that zbar and zxing-cpp still read after this
// test's own print-and-photo wear, made with ImageMagick (turned, slanted,
// shaded, blurred, about 3 pixels a module, saved as JPEG), which shares
// nothing with the check's own photographs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"
#include "png_file.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

const std::string Url =
    "https://example.com/products/2024/autumn/catalogue?ref=print&item=" + std::string(30, 'x');

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// A red disc, as logos are.
std::string WriteLogo(const TTempDir& dir) {
  const std::string path = (dir / "logo.png").string();
  EXPECT_EQ(qrtest::RunCommand("convert -size 64x64 xc:none -fill '#c81e28' -draw "
                               "'circle 32,32 32,2' " +
                               Quoted(path)),
            0);
  return path;
}

// The largest --logo-size the version takes, as the refusal of a larger one names it.
std::string Largest(const std::string& logo, int version, const std::string& out) {
  const TRun run = RunInProcess(
      {"--logo", logo, "--logo-size", "45", "-v", std::to_string(version), "-o", out, Url});
  const std::string named = "the largest --logo-size that fits is ";
  const std::size_t at = run.Err.find(named);
  EXPECT_NE(at, std::string::npos) << run.Err;
  return at == std::string::npos ? "1"
                                 : std::to_string(std::stoi(run.Err.substr(at + named.size())));
}

// The wear of a print photographed by a phone, as ImageMagick commands on a
// picture of 4 pixels a module: shrunk to 3-3.6 pixels a module, turned,
// slanted, light falling off across it, blurred and saved as JPEG.
const char* const Wear[] = {
    "-resize 80% -background white -rotate 17 -blur 0x0.5 -quality 65",
    "-resize 90% -background white -rotate -40 -blur 0x0.5 -quality 60",
    "-resize 85% -background white -virtual-pixel white -distort Perspective "
    "'0,0 8,4 %[w],0 %[fx:w-4],12 0,%[h] 0,%[fx:h-6] %[w],%[h] %[fx:w-10],%[fx:h-2]' "
    "-blur 0x0.6 -quality 60",
    "-resize 75% -background white -rotate 183 -blur 0x0.4 -quality 70",
    "-resize 85% -background white -rotate 8 \\( +clone -sparse-color Barycentric "
    "'0,0 white %[w],%[h] gray45' \\) -compose Multiply -composite -blur 0x0.5 -quality 60",
};

// Whether both readers read the text in most of the worn photographs.
bool ReadsWorn(const TTempDir& dir, const std::string& picture) {
  int zbar = 0, zxing = 0, n = 0;
  for (const char* wear : Wear) {
    const std::string photo = (dir / ("photo" + std::to_string(n++) + ".jpg")).string();
    const std::string grey = photo + ".png";
    EXPECT_EQ(qrtest::RunCommand("convert " + Quoted(picture) + " -colorspace Gray " + wear + " " +
                                 Quoted(photo) + " && convert " + Quoted(photo) + " " +
                                 Quoted(grey)),
              0)
        << wear;
    zbar += qrtest::CommandOutput("zbarimg -q --raw " + Quoted(photo) + " 2>/dev/null").Out ==
            Url + "\n";
    const std::vector<TDecoded> read = DecodeAll(LoadPicture(grey));
    zxing += read.size() == 1 && read[0].Bytes == Url;
  }
  const int most = n - 1;
  return zbar >= most && zxing >= most;
}

TEST(PhotoCheck, PassesExactlyWhatReadersReadAfterPrintAndPhoto) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  struct TCase {
    std::string Name;
    std::vector<std::string> Args;
    bool Reads; // what the readers do after the wear, stated so the table shows both sides
  };
  const TCase cases[] = {
      {"rounded", {"--module-shape", "rounded", "--finder-shape", "rounded"}, true},
      {"dot finders", {"--finder-shape", "dot"}, false},
      {"dots and dot finders", {"--module-shape", "dot", "--finder-shape", "dot"}, false},
      {"dots on grey", {"--module-shape", "dot", "--back", "808080"}, false},
      {"grey modules 808080", {"--color", "808080"}, true},
      {"grey modules A8A8A8", {"--color", "A8A8A8"}, false},
      {"navy ground", {"--back", "1A2238"}, false},
      {"logo of a fifth", {"--logo", logo, "--logo-size", "20"}, true},
      {"largest logo of version 10",
       {"--logo", logo, "--logo-size", Largest(logo, 10, (dir / "largest.png").string()), "-v",
        "10"},
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string out = (dir / "symbol.png").string();
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--pxmag", "4", "--check", "-o", out, Url});
    std::filesystem::remove(out);
    const TRun run = RunInProcess(args);
    const bool passed = run.Exit == 0;
    // A refused colour writes nothing: the test draws that symbol itself,
    // black on white with the white made the ground colour.
    std::string picture = out;
    if (run.Exit == 2) {
      const std::string plain = (dir / "plain.png").string();
      ASSERT_EQ(RunInProcess({"--pxmag", "4", "-o", plain, Url}).Exit, 0);
      picture = (dir / "recoloured.png").string();
      ASSERT_EQ(qrtest::RunCommand("convert " + Quoted(plain) + " -fill '#1A2238' -opaque white " +
                                   Quoted(picture)),
                0);
    }
    const bool reads = ReadsWorn(dir, picture);
    EXPECT_EQ(reads, c.Reads);
    EXPECT_EQ(passed, reads) << run.Err;
  }
}

// What fails is said with what to change, and --info gives the rule and
// the figures.
TEST(PhotoCheck, AFailureNamesTheReadersAndWhatToChange) {
  const TTempDir dir;
  const TRun failed = RunInProcess({"--finder-shape", "dot", "--pxmag", "4", "--check", "--info",
                                    "-o", (dir / "x.png").string(), Url});
  EXPECT_EQ(failed.Exit, 3);
  EXPECT_NE(failed.Err.find("check failed: photographed in print, zxing-cpp read "),
            std::string::npos)
      << failed.Err;
  EXPECT_NE(failed.Err.find("try square finder patterns (--finder-shape square)"),
            std::string::npos)
      << failed.Err;
  EXPECT_NE(InfoValue(failed, "PhotoCheckRule").find("zxing-cpp and zbar each read"),
            std::string::npos);
  const TRun passed = RunInProcess({"--module-shape", "rounded", "--pxmag", "4", "--check",
                                    "--info", "-o", (dir / "y.png").string(), Url});
  ASSERT_EQ(passed.Exit, 0) << passed.Err;
  const std::string zbar = InfoValue(passed, "PhotoCheckZbar");
  EXPECT_GE(std::stoi(zbar), 6) << zbar;
  EXPECT_EQ(zbar.substr(zbar.find('/')), "/8");
}

} // namespace
} // namespace qrclitest
