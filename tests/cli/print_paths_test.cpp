// PDF and EPS sheets, which the print module writes itself:
// rendered at one pixel per picture pixel they are the bitmap of the same
// sheet, pixel for pixel, and every symbol decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "cli_test_support.h"
#include "shell_command.h"
#include "vector_readers.h"

namespace qrclitest {
namespace {

// The two most frequent values: the symbols' colour and the background's.
std::pair<std::uint8_t, std::uint8_t> SheetColours(const TGreyImage& image) {
  std::array<int, 256> count{};
  for (std::uint8_t v : image.Pixels)
    ++count[v];
  int first = 0, second = 1;
  for (int v = 0; v < 256; ++v) {
    if (count[std::size_t(v)] > count[std::size_t(first)]) {
      second = first;
      first = v;
    } else if (v != first && count[std::size_t(v)] > count[std::size_t(second)]) {
      second = v;
    }
  }
  return {std::uint8_t(first), std::uint8_t(second)};
}

bool HasOtherColour(const TGreyImage& image, int y, std::pair<std::uint8_t, std::uint8_t> sheet) {
  for (int x = 0; x < image.Width; ++x)
    if (image.At(x, y) != sheet.first && image.At(x, y) != sheet.second)
      return true;
  return false;
}

// The pixels that differ, leaving out the rows of text: those near a row
// of the bitmap with other colours than the sheet's, which only
// anti-aliased text has.
int DifferentPixels(const TGreyImage& bitmap, const TGreyImage& shown) {
  constexpr int margin = 3; // renderers place glyphs a little differently
  const auto sheet = SheetColours(bitmap);
  std::vector<bool> text(std::size_t(bitmap.Height), false);
  int textRows = 0;
  for (int y = 0; y < bitmap.Height; ++y)
    if (HasOtherColour(bitmap, y, sheet))
      for (int t = std::max(0, y - margin); t <= std::min(bitmap.Height - 1, y + margin); ++t)
        text[std::size_t(t)] = true;
  for (bool t : text)
    textRows += t;
  EXPECT_LT(textRows, bitmap.Height / 3) << "most rows are compared";
  int different = 0;
  for (int y = 0; y < bitmap.Height; ++y)
    for (int x = 0; x < bitmap.Width && !text[std::size_t(y)]; ++x)
      different += std::abs(int(bitmap.At(x, y)) - int(shown.At(x, y))) > 64;
  return different;
}

// Sheets with and without text are written by the module's own writer.
TEST(PrintPaths, ASheetIsTheBitmapPixelForPixel) {
  TTempDir dir;
  const std::string data(800, '7');
  // Colours, and a background the symbols do not cover (--space-*): more
  // than one area, each with rows to join.
  const std::vector<std::string> options = {
      "--count",    "4", "--mode",        "plus", "--numbering", "none",   "-v",     "5",
      "--pxmag",    "2", "--column",      "2",    "--color",     "1F3A93", "--back", "FFF3C0",
      "--space-up", "6", "--space-right", "3",    "--dpi",       "96"};
  const struct {
    const char* Ext;
    std::vector<std::string> Text;
  } cases[] = {
      {".pdf", {}},
      {".eps", {}},
      {".eps", {"--comment-down", "Lot 7", "--numbering", "head"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Ext) + (c.Text.empty() ? "" : " with text"));
    auto write = [&](const std::string& name) {
      std::vector<std::string> args = options;
      args.insert(args.end(), c.Text.begin(), c.Text.end());
      args.insert(args.end(), {"-o", (dir / name).string(), data});
      const TRun run = RunInProcess(args);
      EXPECT_EQ(run.Exit, 0) << run.Err;
    };
    write("sheet.png");
    const TGreyImage bitmap = LoadPicture(dir / "sheet.png");
    const std::string ext = c.Ext;
    const std::string file = (dir / ("sheet" + ext)).string();
    write("sheet" + ext);
    EXPECT_EQ(FileContents(file).find("cairo"), std::string::npos) << "the module's own writer";
    const std::string png = file + ".png";
    ASSERT_EQ(qrtest::RunCommand(qrtest::RenderAt96Command(file, png, /*smoothText=*/false)), 0);
    const qrtest::TGreyImage grey = qrtest::GreyOfPngFile(png);
    const TGreyImage shown{grey.Width, grey.Height, grey.Pixels};
    ASSERT_EQ(shown.Width, bitmap.Width);
    ASSERT_EQ(shown.Height, bitmap.Height);
    EXPECT_EQ(DifferentPixels(bitmap, shown), 0);
    EXPECT_EQ(DecodeAll(shown).size(), 4u);
  }
}

} // namespace
} // namespace qrclitest
