// Styled symbols and logos from the command line: every format opened by
// another program's reader decodes, the colours readers cannot tell apart
// are refused, and a logo too large is refused with the size that fits.
#include <gtest/gtest.h>

#include <algorithm>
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
      {"--module-shape", "dot", "--finder-shape", "rounded"},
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

// Every symbol, plain or styled, is judged by its symbol contrast (the
// difference of the colours' reflectance): refused below 20 %, a warning
// below 50 %. Messages name the colours the user gave, and no other.
TEST(StyledOutput, ColoursReadersCannotTellApartAreRefusedOrWarned) {
  const TTempDir dir;
  const std::string out = (dir / "x.png").string();
  struct TCase {
    std::vector<std::string> Args;
    int Exit;
    std::string Message;
  };
  const TCase cases[] = {
      {{"--back", "1A2238"},
       2,
       "the default black modules on --back 1A2238 has a symbol contrast of 2 %, below the 20 %"},
      {{"--back", "1A2238", "--module-shape", "dot"}, 0, ""}, // on a light plate
      {{"--module-shape", "dot", "--finder-color", "F0F0F0"},
       2,
       "--finder-color F0F0F0 on the default white ground has a symbol contrast of 13 %"},
      {{"--module-shape", "dot", "--color", "FFFFFF", "--back", "000000"},
       2,
       "--color FFFFFF on the light plate drawn on --back 000000 has a symbol contrast of 0 %"},
      {{"--color", "FFFFFF", "--back", "000000"},
       0,
       "warning: --color FFFFFF on --back 000000: the modules are lighter than their ground"},
      {{"--back", "A0A0A0"},
       0,
       "warning: the default black modules on --back A0A0A0 has a symbol contrast of 35 %, below "
       "the 50 %"},
      {{"--module-shape", "dot", "--back", "808080"}, 0, "symbol contrast of 22 %"},
      {{"--color", "1F3A93", "--back", "FFF3C0"}, 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--pxmag", "4", "-o", out, Url});
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, c.Exit) << run.Err;
    if (c.Message.empty()) {
      EXPECT_EQ(run.Err, "");
    } else {
      EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // Never a colour the user did not give.
    const bool gaveWhite = std::find(c.Args.begin(), c.Args.end(), "FFFFFF") != c.Args.end();
    if (!gaveWhite) {
      EXPECT_EQ(run.Err.find("FFFFFF"), std::string::npos) << run.Err;
    }
  }
  // Micro QR symbols are judged alike.
  const TRun micro = RunInProcess({"--symbol", "micro", "--back", "202020", "-o", out, "12345"});
  EXPECT_EQ(micro.Exit, 2);
  EXPECT_NE(micro.Err.find("--back 202020 has a symbol contrast of"), std::string::npos)
      << micro.Err;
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
  // "... is N (at V-L)": the symbol it fits.
  const std::size_t symbolAt = refused.Err.find("(at ", at) + 4;
  const std::string symbol =
      refused.Err.substr(symbolAt, refused.Err.find(')', symbolAt) - symbolAt);

  // (The largest logo goes on version 40, which the check's photographs at
  // 3 pixels a module lose: the run is not checked.)
  const TRun fits =
      RunInProcess({"--logo", logo, "--logo-size", largest, "--info", "-o", out, Url});
  ASSERT_EQ(fits.Exit, 0) << fits.Err;
  EXPECT_EQ(InfoValue(fits, "Version") + "-" + InfoValue(fits, "Eclevel"), symbol);
  EXPECT_EQ(InfoValue(fits, "LogoSize"), largest);
  // Half of the worst block's correction at most, and the rest left.
  const std::string worst = InfoValue(fits, "LogoWorstBlock");
  const int lost = std::stoi(worst), correctable = std::stoi(worst.substr(worst.find('/') + 1));
  EXPECT_LE(2 * lost, correctable);
  EXPECT_EQ(InfoValue(fits, "LogoMarginLeft"), std::to_string(correctable - lost));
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
