// Styled symbols and logos from the command line: every format opened by
// another program's reader decodes, the colours readers cannot tell apart
// are refused, and a logo too large is refused with the size that fits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "png_file.h"
#include "shell_command.h"
#include "vector_readers.h"

namespace qrclitest {
namespace {

const std::string Url = "https://example.com/styled/7";

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// A red disc with a white bar on a transparent ground, as logos are.
std::string WriteLogo(const TTempDir& dir) {
  constexpr int Side = 48;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      const double dx = x + 0.5 - Side / 2.0, dy = y + 0.5 - Side / 2.0;
      const bool disc = std::hypot(dx, dy) < Side / 2.0 - 1;
      const bool bar = disc && std::abs(dy) < 4 && std::abs(dx) < 14;
      const std::uint8_t r = 200, g = bar ? 255 : 30, b = bar ? 255 : 40;
      rgba.insert(rgba.end(), {bar ? std::uint8_t(255) : r, g, b, std::uint8_t(disc ? 255 : 0)});
    }
  }
  const std::string path = (dir / "logo.png").string();
  const std::vector<std::uint8_t> png = qr::EncodePngPixels(Side, Side, rgba, true);
  WriteFile(path, std::string(png.begin(), png.end()));
  return path;
}

// The file as another program shows it: rsvg-convert, emf2svg-conv and
// wmf2gd (through the shared readers), pdftoppm and Ghostscript.
qrtest::TGreyImage Shown(const std::string& path) {
  const std::string ext = path.substr(path.rfind('.'));
  if (ext == ".svg" || ext == ".emf" || ext == ".wmf")
    return qrtest::RasteriseWithReader(path);
  if (ext == ".png" || ext == ".bmp") {
    const TGreyImage grey = LoadPicture(path);
    return {grey.Width, grey.Height, grey.Pixels};
  }
  const std::string png = path + ".shown.png";
  const std::string command =
      ext == ".pdf" ? "pdftoppm -singlefile -png -r 150 " + Quoted(path) + " " +
                          Quoted(png.substr(0, png.size() - 4))
                    : "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r150 "
                      "-sOutputFile=" +
                          Quoted(png) + " " + Quoted(path);
  EXPECT_EQ(qrtest::RunCommand(command), 0) << command;
  return qrtest::GreyOfPngFile(png);
}

TEST(StyledOutput, EveryStyleDecodesInEveryFormatsReader) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  const std::vector<std::vector<std::string>> styles = {
      {"--module-shape", "dot", "--finder-shape", "dot"},
      {"--module-shape", "rounded", "--finder-shape", "rounded", "--finder-color", "1040A0"},
      {"--module-shape", "dot", "--logo", logo, "--logo-size", "20", "-l", "H"},
      {"--logo", logo, "--back", "203040", "--color", "102030"}, // on a white plate
  };
  for (std::size_t s = 0; s < styles.size(); ++s) {
    for (const char* ext : {".png", ".bmp", ".svg", ".pdf", ".eps", ".emf", ".wmf"}) {
      const std::string path = (dir / ("style" + std::to_string(s) + ext)).string();
      SCOPED_TRACE(path);
      std::vector<std::string> args = styles[s];
      args.insert(args.end(), {"--check", "-o", path, Url});
      const TRun run = RunInProcess(args);
      ASSERT_EQ(run.Exit, 0) << run.Err;
      const std::vector<TDecoded> read = DecodeAll([&] {
        const qrtest::TGreyImage g = Shown(path);
        return TGreyImage{g.Width, g.Height, g.Pixels};
      }());
      ASSERT_EQ(read.size(), 1u);
      EXPECT_EQ(read[0].Bytes, Url);
    }
  }
  // zbar, the other common reader, reads the bitmaps too.
  for (std::size_t s = 0; s < styles.size(); ++s) {
    const std::string png = (dir / ("style" + std::to_string(s) + ".png")).string();
    EXPECT_EQ(qrtest::CommandOutput("zbarimg -q --raw " + Quoted(png) + " 2>/dev/null").Out,
              Url + "\n")
        << png;
  }
}

TEST(StyledOutput, ColoursReadersCannotTellApartAreRefused) {
  const TTempDir dir;
  const std::string out = (dir / "x.png").string();
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;
  };
  const TCase cases[] = {
      {{"--color", "A0A0A0"}, "--color A0A0A0 on FFFFFF has a contrast of 2.61:1, below the 3:1"},
      {{"--finder-color", "D0D0FF"}, "--finder-color D0D0FF on FFFFFF has a contrast of 1.4"},
      {{"--color", "FFFFFF", "--back", "000000"},
       "--color FFFFFF is not darker than the light colour FFFFFF"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--module-shape", "dot", "-o", out, Url});
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 2) << c.Message;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
  // The same colours without a style are drawn as before.
  EXPECT_EQ(RunInProcess({"--color", "A0A0A0", "-o", out, Url}).Exit, 0);
}

TEST(StyledOutput, ALogoTooLargeIsRefusedWithTheSizeThatFits) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  const std::string out = (dir / "x.png").string();
  const TRun refused = RunInProcess({"--logo", logo, "--logo-size", "45", "-o", out, Url});
  ASSERT_EQ(refused.Exit, 1);
  const std::string named = "the largest --logo-size that fits is ";
  const std::size_t at = refused.Err.find(named);
  ASSERT_NE(at, std::string::npos) << refused.Err;
  const std::string largest = std::to_string(std::stoi(refused.Err.substr(at + named.size())));

  const TRun fits =
      RunInProcess({"--logo", logo, "--logo-size", largest, "--info", "--check", "-o", out, Url});
  ASSERT_EQ(fits.Exit, 0) << fits.Err;
  EXPECT_EQ(InfoValue(fits, "Eclevel"), "H");
  EXPECT_EQ(InfoValue(fits, "LogoSize"), largest);
  // Half of the worst block's correction at most, and the rest left.
  const std::string worst = InfoValue(fits, "LogoWorstBlock");
  const int lost = std::stoi(worst), correctable = std::stoi(worst.substr(worst.find('/') + 1));
  EXPECT_LE(2 * lost, correctable);
  EXPECT_EQ(InfoValue(fits, "LogoMarginLeft"), std::to_string(correctable - lost));
}

// Level L leaves no room for a logo of a fifth of the width: the level goes
// to H and, where H still leaves too little, the version up.
TEST(StyledOutput, TheLevelIsRaisedBeforeTheVersion) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  const TRun run = RunInProcess({"--logo", logo, "--logo-size", "20", "-l", "L", "--info", "-o",
                                 (dir / "x.png").string(), Url});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(InfoValue(run, "Eclevel"), "H");
  const TRun plainH = RunInProcess({"-l", "H", "--info", "-o", (dir / "y.png").string(), Url});
  EXPECT_GE(std::stoi(InfoValue(run, "Version")), std::stoi(InfoValue(plainH, "Version")));
}

TEST(StyledOutput, StylesWithoutAPictureOrRoomAreRefused) {
  const TTempDir dir;
  const std::string png = (dir / "x.png").string();
  struct TCase {
    std::vector<std::string> Args;
    std::string Message;
  };
  const TCase cases[] = {
      {{"--logo-size", "10", "-o", png}, "--logo-size sizes a --logo"},
      {{"--module-shape", "dot"}, "logos and styles are drawn into a picture"},
      {{"--module-shape", "dot", "--pxmag", "2", "-o", png}, "at least 4 pixels a module"},
      {{"--finder-shape", "dot", "--symbol", "micro", "-o", png}, "QR Code Model 2 symbols only"},
      {{"--logo", (dir / "none.png").string(), "-o", png}, "--logo " + (dir / "none.png").string()},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = c.Args;
    args.push_back(Url);
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 2) << c.Message;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  }
}

TEST(StyledOutput, ABatchPutsTheSameLogoOnEverySymbol) {
  const TTempDir dir;
  const std::string logo = WriteLogo(dir);
  WriteFile((dir / "lines.txt").string(), std::string("first\nsecond\nthird\n"));
  const TRun run = RunInProcess({"--batch", (dir / "lines.txt").string(), "--logo", logo, "-l", "H",
                                 "--check", "-o", (dir / "s-{n}.png").string()});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const char* const texts[] = {"first", "second", "third"};
  for (int n = 1; n <= 3; ++n) {
    const std::filesystem::path file = dir / ("s-" + std::to_string(n) + ".png");
    EXPECT_EQ(DecodeFile(file).Bytes, texts[n - 1]);
    // The logo's red (grey 82) is in the middle of each picture.
    const TGreyImage picture = LoadPicture(file);
    int red = 0;
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx)
        red += std::abs(picture.At(picture.Width / 2 + dx, picture.Height / 2 + dy) - 82) < 20;
    EXPECT_GT(red, 20) << file;
  }
}

} // namespace
} // namespace qrclitest
