// The page of a vector file renders to exactly the picture: an SVG through
// rsvg-convert at its resolution is the picture's pixels, an EPS through
// Ghostscript (cropped to its box) at 300 dpi is the picture's size at
// that resolution, and neither leaves an unpainted strip at an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "cli_test_support.h"
#include "shell_command.h"
#include "vector_readers.h"

namespace qrclitest {
namespace {

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

struct TShownSize {
  int Width = 0, Height = 0;
  double LeastAlpha = 0; // 0: a pixel left unpainted; 1: every pixel wholly painted
};

// The rendered PNG's size and its most transparent pixel (ImageMagick).
TShownSize ShownSize(const std::string& png) {
  const qrtest::TCommandOutput out = qrtest::CommandOutput(
      "convert " + Quoted(png) + " -alpha extract -format '%w %h %[fx:minima]' info:");
  EXPECT_TRUE(out.Ok) << png;
  TShownSize size;
  std::istringstream(out.Out) >> size.Width >> size.Height >> size.LeastAlpha;
  return size;
}

struct TPageCase {
  const char* Extension;
  int Pxmag;
  int Dpi;
  // The renderer's own resolution: the file's for rsvg-convert, a printer's
  // for Ghostscript.
  int RenderDpi;
  int ExpectedWidth; // pixels
  std::vector<std::string> Extra = {};
};

std::string RenderCommand(const TPageCase& c, const std::string& file, const std::string& png) {
  const std::string dpi = std::to_string(c.RenderDpi);
  if (std::string(c.Extension) == ".svg")
    return "rsvg-convert --dpi-x " + dpi + " --dpi-y " + dpi + " -o " + Quoted(png) + " " +
           Quoted(file);
  return "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=pngalpha -r" + dpi +
         " -sOutputFile=" + Quoted(png) + " " + Quoted(file);
}

// Version 1 is 29 modules with its quiet zone.
constexpr int Modules = 29;

int SideAt(int pxmag, int dpi, int renderDpi) {
  return int(std::ceil(double(Modules * pxmag) * renderDpi / dpi - 1e-9));
}

TEST(PageEdges, VectorPagesRenderToThePictureWithNoUnpaintedStrip) {
  const TPageCase cases[] = {
      // 116 px is 30.6916... mm, which rounded up at the third decimal drew 117.
      {".svg", 4, 96, 96, 116},
      {".svg", 3, 300, 300, 87},
      {".svg", 7, 600, 600, 203},
      {".svg", 1, 96, 96, 29},
      // 65.25 points; a box rounded out to 66 left three columns unpainted.
      {".eps", 3, 96, 300, SideAt(3, 96, 300)},
      {".eps", 5, 300, 300, 145},
      {".eps", 2, 72, 300, SideAt(2, 72, 300)},
      // Pages with text (3 points at 300 dpi: narrower than the symbol).
      {".eps",
       3,
       300,
       300,
       87,
       {"--comment-down", "Lot 7", "--space-down", "20", "--font-size", "3"}},
      {".eps", 3, 96, 300, SideAt(3, 96, 300), {"--comment-up", "x", "--transparent"}},
  };
  TTempDir dir;
  for (const TPageCase& c : cases) {
    SCOPED_TRACE(std::string(c.Extension) + " pxmag " + std::to_string(c.Pxmag) + " at " +
                 std::to_string(c.Dpi) + " dpi");
    const std::string file = (dir / (std::string("page") + c.Extension)).string();
    std::vector<std::string> args = {
        "-v", "1",  "--pxmag", std::to_string(c.Pxmag), "--dpi", std::to_string(c.Dpi),
        "-o", file, "edges"};
    args.insert(args.begin(), c.Extra.begin(), c.Extra.end());
    const TRun run = RunInProcess(args);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::string png = file + ".png";
    ASSERT_EQ(qrtest::RunCommand(RenderCommand(c, file, png)), 0);
    const TShownSize shown = ShownSize(png);
    EXPECT_EQ(shown.Width, c.ExpectedWidth);
    if (c.Extra.empty()) {
      EXPECT_EQ(shown.Height, c.ExpectedWidth);
    }
    // Ghostscript smooths edges: a last column the picture covers in part
    // is partly opaque, but never clear. With --transparent the background
    // is left out, so clear pixels are expected.
    if (std::find(c.Extra.begin(), c.Extra.end(), "--transparent") == c.Extra.end()) {
      EXPECT_GT(shown.LeastAlpha, 0.25) << "an unpainted pixel";
    }
    const qrtest::TGreyImage grey = qrtest::GreyOfPngFile(png);
    const std::vector<TDecoded> symbols = DecodeAll({grey.Width, grey.Height, grey.Pixels});
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Bytes, "edges");
  }
}

// The whole-point box for readers that know no other, and the exact one
// beside it.
TEST(PageEdges, AnEpsGivesItsExactBoxBesideTheWholePointOne) {
  TTempDir dir;
  const std::string file = (dir / "box.eps").string();
  // 29 x 3 pixels at 96 dpi: 65.25 points.
  ASSERT_EQ(RunInProcess({"-v", "1", "--pxmag", "3", "-o", file, "box"}).Exit, 0);
  const std::string eps = FileContents(file);
  std::smatch whole, exact;
  ASSERT_TRUE(std::regex_search(
      eps, whole, std::regex("%%BoundingBox: (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)\n")));
  ASSERT_TRUE(std::regex_search(
      eps, exact, std::regex("%%HiResBoundingBox: ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\n")))
      << eps.substr(0, 400);
  const double left = std::stod(exact[1]), bottom = std::stod(exact[2]);
  const double right = std::stod(exact[3]), top = std::stod(exact[4]);
  EXPECT_DOUBLE_EQ(right - left, 65.25);
  EXPECT_DOUBLE_EQ(top - bottom, 65.25);
  // The whole points enclose the exact box as closely as they can.
  EXPECT_EQ(std::stoi(whole[1]), int(std::floor(left)));
  EXPECT_EQ(std::stoi(whole[2]), int(std::floor(bottom)));
  EXPECT_EQ(std::stoi(whole[3]), int(std::ceil(right)));
  EXPECT_EQ(std::stoi(whole[4]), int(std::ceil(top)));
}

} // namespace
} // namespace qrclitest
