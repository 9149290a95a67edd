// PDF and EPS sheets without text, which the print module writes itself:
// rendered at one pixel per picture pixel they are the bitmap of the same
// sheet, pixel for pixel, and every symbol decodes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_test_support.h"
#include "shell_command.h"
#include "vector_readers.h"

namespace qrclitest {
namespace {

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// At 96 dpi a picture pixel is one rendered pixel, and every edge lies on
// a pixel's edge, so a renderer leaves no pixel part covered.
std::string RenderAt96(const std::string& file, const std::string& png) {
  if (file.ends_with(".pdf"))
    return "pdftoppm -r 96 -gray -png -singlefile " + Quoted(file) + " " +
           Quoted(png.substr(0, png.size() - 4));
  return "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=pnggray -r96 -sOutputFile=" +
         Quoted(png) + " " + Quoted(file);
}

int DifferentPixels(const TGreyImage& a, const TGreyImage& b) {
  int different = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      different += std::abs(int(a.At(x, y)) - int(b.At(x, y))) > 64;
  return different;
}

TEST(PrintPaths, ASheetWithoutTextIsTheBitmapPixelForPixel) {
  TTempDir dir;
  const std::string data(800, '7');
  // Colours, and a background the symbols do not cover (--space-*): more
  // than one area, each with rows to join.
  const std::vector<std::string> options = {
      "--count",    "4", "--mode",        "plus", "--numbering", "none",   "-v",     "5",
      "--pxmag",    "2", "--column",      "2",    "--color",     "1F3A93", "--back", "FFF3C0",
      "--space-up", "6", "--space-right", "3",    "--dpi",       "96"};
  auto write = [&](const std::string& name) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-o", (dir / name).string(), data});
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 0) << run.Err;
  };
  write("sheet.png");
  const TGreyImage bitmap = LoadPicture(dir / "sheet.png");
  for (const std::string ext : {".pdf", ".eps"}) {
    SCOPED_TRACE(ext);
    const std::string file = (dir / ("sheet" + ext)).string();
    write("sheet" + ext);
    EXPECT_EQ(FileContents(file).find("cairo"), std::string::npos) << "the module's own writer";
    const std::string png = file + ".png";
    ASSERT_EQ(qrtest::RunCommand(RenderAt96(file, png)), 0);
    const qrtest::TGreyImage grey = qrtest::GreyOfPngFile(png);
    const TGreyImage shown{grey.Width, grey.Height, grey.Pixels};
    ASSERT_EQ(shown.Width, bitmap.Width);
    ASSERT_EQ(shown.Height, bitmap.Height);
    EXPECT_EQ(DifferentPixels(shown, bitmap), 0);
    EXPECT_EQ(DecodeAll(shown).size(), 4u);
  }
}

} // namespace
} // namespace qrclitest
