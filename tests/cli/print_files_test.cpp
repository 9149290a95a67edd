// Print-ready files: the physical size every format reports to its usual
// reader, every format read back by real readers and decoded, the Japanese
// comment of a PDF found as text, and no light seams inside dark modules
// when a vector file is rasterised at scales that are not whole numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "cli_test_support.h"
#include "shell_command.h"
#include "vector_readers.h"

namespace qrclitest {
namespace {

constexpr double MmPerInch = 25.4;

double Number(const std::string& text, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(pattern))) {
    ADD_FAILURE() << "no " << pattern << " in " << text;
    return 0;
  }
  return std::stod(match[1]);
}

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  return std::uint8_t(bytes[at]) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

// The width in millimetres as the format's usual reader reports it.
double ReportedWidthMm(const std::string& path) {
  const std::string ext = path.substr(path.find_last_of('.'));
  if (ext == ".png" || ext == ".bmp") {
    const std::string size =
        qrtest::CommandOutput("identify -units PixelsPerInch -format '%w %x' '" + path + "'").Out;
    return Number(size, "^([0-9]+)") / Number(size, " ([0-9.]+)") * MmPerInch;
  }
  if (ext == ".svg")
    return Number(FileContents(path), "<svg [^>]*width=\"([0-9.]+)mm\"");
  if (ext == ".pdf")
    return Number(qrtest::CommandOutput("pdfinfo '" + path + "'").Out, "Page size: +([0-9.]+) x") /
           72 * MmPerInch;
  if (ext == ".eps") // whole points, rounded out
    return Number(FileContents(path), "%%BoundingBox: 0 0 ([0-9]+)") / 72 * MmPerInch;
  const std::string bytes = FileContents(path);
  if (ext == ".wmf") // the placeable header: the box and the units per inch
    return (std::uint8_t(bytes[10]) | std::uint8_t(bytes[11]) << 8) /
           double(std::uint8_t(bytes[14]) | std::uint8_t(bytes[15]) << 8) * MmPerInch;
  // EMF: the frame, which must agree with the bounds on the reference device;
  // both name their last hundredth and pixel.
  const double frameMm = (Little32(bytes, 32) - Little32(bytes, 24) + 1) / 100.0;
  const double boundsMm = (Little32(bytes, 16) - Little32(bytes, 8) + 1) *
                          double(Little32(bytes, 80)) / Little32(bytes, 72);
  EXPECT_NEAR(boundsMm, frameMm, 0.02) << "the bounds on the device and the frame of " << path;
  return frameMm;
}

const char* const AllFormats[] = {".png", ".bmp", ".svg", ".emf", ".wmf", ".pdf", ".eps"};

bool IsBitmap(const std::string& ext) {
  return ext == ".png" || ext == ".bmp";
}

struct TSizeCase {
  const char* Name;
  std::vector<std::string> Options;
  double BitmapMm; // the picture's width: 29 modules of version 1 with its quiet zone
  double VectorMm;
};

TEST(PrintFiles, EveryFormatReportsThePhysicalSizeAsked) {
  const TSizeCase cases[] = {
      {"the default: 96 dpi, 4 pixels", {}, 116 * MmPerInch / 96, 116 * MmPerInch / 96},
      {"96 dpi, 1 pixel", {"--pxmag", "1"}, 29 * MmPerInch / 96, 29 * MmPerInch / 96},
      {"300 dpi, 6 pixels",
       {"--dpi", "300", "--pxmag", "6"},
       174 * MmPerInch / 300,
       174 * MmPerInch / 300},
      // 5.9 pixels: a bitmap gets 6 (0.508 mm), a vector file exactly 0.5 mm.
      {"300 dpi, 0.5 mm", {"--dpi", "300", "--module-mm", "0.5"}, 174 * MmPerInch / 300, 29 * 0.5},
      // 7.8 pixels: 8 (0.339 mm, 2.6 % more).
      {"600 dpi, 0.33 mm",
       {"--dpi", "600", "--module-mm", "0.33"},
       232 * MmPerInch / 600,
       29 * 0.33},
      {"72 dpi, 1.5 mm", {"--dpi", "72", "--module-mm", "1.5"}, 29 * 4 * MmPerInch / 72, 29 * 1.5},
  };
  TTempDir dir;
  for (const TSizeCase& c : cases) {
    for (const std::string ext : AllFormats) {
      SCOPED_TRACE(std::string(c.Name) + " " + ext);
      const std::string path = (dir / ("size" + ext)).string();
      std::vector<std::string> args = {"-v", "1", "-o", path, "size"};
      args.insert(args.begin(), c.Options.begin(), c.Options.end());
      const TRun run = RunInProcess(args);
      ASSERT_EQ(run.Exit, 0) << run.Err;
      // An EPS bounding box is in whole points.
      const double tolerance = ext == ".eps" ? MmPerInch / 72 : 0.02;
      EXPECT_NEAR(ReportedWidthMm(path), IsBitmap(ext) ? c.BitmapMm : c.VectorMm, tolerance);
    }
  }
}

TEST(PrintFiles, InfoTellsTheModuleAndPictureSizeInMillimetres) {
  TTempDir dir;
  const TRun bitmap = RunInProcess({"--dpi", "300", "--module-mm", "0.5", "--info", "-v", "1", "-o",
                                    (dir / "a.png").string(), "size"});
  ASSERT_EQ(bitmap.Exit, 0) << bitmap.Err;
  EXPECT_NE(bitmap.Err.find("ModuleMm=0.508\nPictureMm=14.73x14.73\n"), std::string::npos)
      << bitmap.Err;
  const TRun vector = RunInProcess({"--dpi", "300", "--module-mm", "0.5", "--info", "-v", "1", "-o",
                                    (dir / "a.pdf").string(), "size"});
  ASSERT_EQ(vector.Exit, 0) << vector.Err;
  EXPECT_NE(vector.Err.find("ModuleMm=0.5\nPictureMm=14.5x14.5\n"), std::string::npos)
      << vector.Err;
}

TEST(PrintFiles, AModuleSizeABitmapCannotHoldIsRefusedWithTheSizesItCan) {
  TTempDir dir;
  struct TCase {
    std::vector<std::string> Args;
    const char* Message; // empty: accepted
  };
  const TCase cases[] = {
      // 1.13 pixels at 96 dpi: 1 is 12 % off.
      {{"--module-mm", "0.3", "-o", (dir / "a.png").string()},
       "--module-mm 0.3 is 1.13 pixels at 96 dpi, and a bitmap's module is 1 to 10 whole "
       "pixels, more than 10 % off; at this --dpi a module can be 0.265 mm, 0.529 mm"},
      {{"--module-mm", "0.3", "-o", (dir / "a.bmp").string()}, "0.265 mm, 0.529 mm, 0.794 mm"},
      {{"--module-mm", "0.3", "-o", (dir / "a.svg").string()}, ""},
      {{"--module-mm", "0.34", "--dpi", "300", "-o", (dir / "a.png").string()}, ""},
      {{"--module-mm", "5", "-o", (dir / "a.png").string()}, "18.9 pixels at 96 dpi"},
      {{"--module-mm", "0.5", "--pxmag", "2", "-o", (dir / "a.png").string()},
       "give either --pxmag or --module-mm, not both"},
      {{"--module-mm", "0", "-o", (dir / "a.png").string()},
       "--module-mm needs a number from 0.01 to 100, not '0'"},
      {{"--module-mm", "1e-1", "-o", (dir / "a.png").string()}, "not '1e-1'"},
      {{"--module-mm", "nan", "-o", (dir / "a.png").string()}, "not 'nan'"},
      {{"--dpi", "5", "-o", (dir / "a.png").string()}, "--dpi needs a whole number from 10"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = c.Args;
    args.push_back("data");
    SCOPED_TRACE(args[1]);
    const TRun run = RunInProcess(args);
    if (*c.Message == '\0') {
      EXPECT_EQ(run.Exit, 0) << run.Err;
    } else {
      EXPECT_EQ(run.Exit, 2);
      EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
  }
}

// The commands that rasterise a file as its readers show it, zoom pixels
// per picture pixel, into png.
struct TReader {
  const char* Name;
  const char* Extension;
  std::string (*Command)(const std::string& file, double zoom, const std::string& png);
};

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}
std::string Inkscape(const std::string& file, double zoom, const std::string& png) {
  return "inkscape " + Quoted(file) + " --export-type=png --export-background=white " +
         "--export-background-opacity=1 --export-dpi=" + std::to_string(96 * zoom) +
         " --export-filename=" + Quoted(png) + " > /dev/null 2>&1";
}
std::string Rsvg(const std::string& file, double zoom, const std::string& png) {
  return "rsvg-convert -b white --zoom " + std::to_string(zoom) + " -o " + Quoted(png) + " " +
         Quoted(file);
}
std::string Emf2svg(const std::string& file, double zoom, const std::string& png) {
  return "emf2svg-conv -i " + Quoted(file) + " -o " + Quoted(file + ".svg") + " && " +
         Rsvg(file + ".svg", zoom, png);
}
// wmf2gd fits the picture into a box: the box of the placeable header's width, zoomed.
std::string Wmf2gd(const std::string& file, double zoom, const std::string& png) {
  const std::string bytes = FileContents(file);
  const int width = std::uint8_t(bytes[10]) | std::uint8_t(bytes[11]) << 8;
  const int side = int(std::lround(zoom * width));
  return "wmf2gd -t png --maxwidth=" + std::to_string(side) +
         " --maxheight=" + std::to_string(side) + " --maxpect -o " + Quoted(png) + " " +
         Quoted(file) + " 2> /dev/null";
}
std::string Poppler(const std::string& file, double zoom, const std::string& png) {
  return "pdftoppm -singlefile -png -r " + std::to_string(96 * zoom) + " " + Quoted(file) + " " +
         Quoted(png.substr(0, png.size() - 4));
}
std::string Ghostscript(const std::string& file, double zoom, const std::string& png) {
  return "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r" +
         std::to_string(96 * zoom) + " -sOutputFile=" + Quoted(png) + " " + Quoted(file);
}

const TReader Readers[] = {
    {"rsvg-convert", ".svg", Rsvg},       {"Inkscape", ".svg", Inkscape},
    {"emf2svg", ".emf", Emf2svg},         {"Inkscape", ".emf", Inkscape},
    {"wmf2gd", ".wmf", Wmf2gd},           {"pdftoppm", ".pdf", Poppler},
    {"Ghostscript", ".eps", Ghostscript},
};

TGreyImage Rasterise(const TReader& reader, const std::string& file, double zoom) {
  const std::string png = file + ".shown.png";
  const std::string command = reader.Command(file, zoom, png);
  EXPECT_EQ(qrtest::RunCommand(command), 0) << command;
  const qrtest::TGreyImage grey = qrtest::GreyOfPngFile(png);
  return {grey.Width, grey.Height, grey.Pixels};
}

// The coloured symbol one reader once showed with gaps that kept it from
// decoding, and a comment, in every reader.
TEST(PrintFiles, EveryFormatDecodesInEachOfItsReaders) {
  TTempDir dir;
  for (const TReader& reader : Readers) {
    SCOPED_TRACE(std::string(reader.Name) + " " + reader.Extension);
    const std::string path = (dir / (std::string("coloured") + reader.Extension)).string();
    const TRun run =
        RunInProcess({"--pxmag", "5", "--color", "1F3A93", "--back", "FFF3C0", "--comment-down",
                      "Lot 7", "-o", path, "https://example.com/lot/7"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::vector<TDecoded> symbols = DecodeAll(Rasterise(reader, path, 1));
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Bytes, "https://example.com/lot/7");
  }
}

TEST(PrintFiles, APdfHoldsTheJapaneseCommentAsTextInItsEmbeddedFace) {
  TTempDir dir;
  const std::string path = (dir / "label.pdf").string();
  // 9 points at 300 dpi: the comment's 38 pixels fit in the space below.
  const TRun run = RunInProcess({"--dpi", "300", "--module-mm", "0.5", "--comment-down",
                                 "請求書 第42号", "--space-down", "60", "-o", path, "label"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(qrtest::CommandOutput("pdftotext " + Quoted(path) + " -").Out.find("請求書 第42号"),
            std::string::npos);
  // Every font embedded ("emb") and mapping its codes to Unicode ("uni"),
  // the face named in its descriptor.
  const std::string fonts = qrtest::CommandOutput("pdffonts " + Quoted(path)).Out;
  const std::vector<std::string> rows = Lines(fonts);
  ASSERT_GE(rows.size(), 3u) << fonts;
  for (std::size_t r = 2; r < rows.size(); ++r) {
    const std::regex row(R"(.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
    std::smatch columns;
    ASSERT_TRUE(std::regex_match(rows[r], columns, row)) << rows[r];
    EXPECT_EQ(columns[1], "yes") << rows[r];
    EXPECT_EQ(columns[3], "yes") << rows[r];
  }
  EXPECT_NE(FileContents(path).find("IPAGothic"), std::string::npos);
  // The EPS draws the same text.
  const std::string eps = (dir / "label.eps").string();
  ASSERT_EQ(
      RunInProcess({"--comment-down", "請求書", "--space-down", "30", "-o", eps, "label"}).Exit, 0);
  EXPECT_NE(FileContents(eps).find("IPAGothic"), std::string::npos);
}

// The light pixels of the picture whose whole area lies inside dark modules
// (grid: one cell per picture pixel).
int LightPixelsInsideDarkModules(const TGreyImage& shown, const qrcli::TModuleGrid& grid,
                                 double zoom) {
  auto darkCell = [&](int r, int c) {
    return r >= 0 && c >= 0 && r < int(grid.size()) && c < int(grid[r].size()) && grid[r][c];
  };
  int light = 0;
  for (int y = 0; y < shown.Height; ++y) {
    for (int x = 0; x < shown.Width; ++x) {
      const int c0 = int(std::floor(x / zoom)), c1 = int(std::ceil((x + 1) / zoom)) - 1;
      const int r0 = int(std::floor(y / zoom)), r1 = int(std::ceil((y + 1) / zoom)) - 1;
      bool inside = true;
      for (int r = r0; r <= r1 && inside; ++r)
        for (int c = c0; c <= c1 && inside; ++c)
          inside = darkCell(r, c);
      if (inside && shown.At(x, y) > 64)
        ++light;
    }
  }
  return light;
}

TEST(PrintFiles, NoLightPixelsInsideDarkModulesAtScalesThatAreNotWholeNumbers) {
  TTempDir dir;
  const std::string data = "https://example.com/gaps?between=rows";
  const TRun terminal = RunInProcess({"--terminal", "plain", "-v", "4", data});
  const std::vector<qrcli::TModuleGrid> grids = GridsFromHalfBlocks(terminal.Out);
  ASSERT_EQ(grids.size(), 1u);
  for (const TReader& reader : Readers) {
    // An EPS page is rounded out to whole points, which moves the picture;
    // wmf2gd fits the picture to its box by a scale of its own.
    if (std::string(reader.Extension) == ".eps" || std::string(reader.Extension) == ".wmf")
      continue;
    const std::string path = (dir / (std::string("gaps") + reader.Extension)).string();
    ASSERT_EQ(RunInProcess({"-v", "4", "--pxmag", "1", "-o", path, data}).Exit, 0);
    // Scales that make a whole number of pixels of the picture, so that
    // readers that round the picture's size and those that keep the scale
    // draw the same.
    const double side = double(grids[0][0].size()); // the half blocks may add a light row
    for (double zoom : {56 / side, 103 / side, 152 / side}) {
      SCOPED_TRACE(std::string(reader.Name) + " " + reader.Extension + " at " +
                   std::to_string(zoom));
      const TGreyImage shown = Rasterise(reader, path, zoom);
      // emf2svg takes right - left of the EMF's inclusive bounds as the
      // width: one pixel of the quiet zone short.
      const double shownSide = reader.Command == Emf2svg ? side - 1 : side;
      EXPECT_NEAR(shown.Width, zoom * shownSide, 1) << "the size rounded either way";
      EXPECT_EQ(LightPixelsInsideDarkModules(shown, grids[0], zoom), 0);
    }
  }
}

} // namespace
} // namespace qrclitest
