// -o: pictures written, read back from the file and decoded with zxing-cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli_test_support.h"
#include "font_engine.h"
#include "png_file.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t White = 255;

std::string Joined(std::vector<TDecoded> symbols) {
  std::ranges::sort(symbols, {}, &TDecoded::SequenceIndex);
  std::string joined;
  for (const TDecoded& d : symbols)
    joined += d.Bytes;
  return joined;
}

// True when no pixel of the rows top..bottom-1 is dark.
bool RowsAreBlank(const TGreyImage& image, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      if (image.At(x, y) < 128)
        return false;
    }
  }
  return true;
}

int LineHeight(const std::string& text) {
  return qr::TFontEngine::Default().Measure(qr::TFont{}, text).Height;
}
int TextWidth(const std::string& text) {
  return qr::TFontEngine::Default().Measure(qr::TFont{}, text).Width;
}

TEST(PictureOutput, EachFormatIsWrittenAndScans) {
  for (const char* name : {"symbol.png", "symbol.bmp"}) {
    SCOPED_TRACE(name);
    TTempDir dir;
    const TRun run =
        RunInProcess({"-o", (dir / name).string(), "--pxmag", "3", "-l", "M", "picture test"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    const TGreyImage image = LoadPicture(dir / name);
    EXPECT_EQ(image.Width, 29 * 3);
    EXPECT_EQ(image.Height, 29 * 3);
    const std::vector<TDecoded> symbols = DecodeAll(image);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Bytes, "picture test");
    EXPECT_EQ(symbols[0].EcLevel, "M");
  }
}

std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
  return value;
}

// A BMP file takes the smallest depth that holds its colours: a symbol in
// any two colours is 1 bit a pixel (a 740 x 740 symbol was 2.19 MB at 32
// bits), anti-aliased comments bring greys that a palette holds. Each file
// is read by ImageMagick and by our own readers, and the symbol decodes.
TEST(PictureOutput, BmpTakesTheSmallestDepthThatHoldsItsColours) {
  const struct {
    std::vector<std::string> Args;
    std::uint32_t LeastBits, MostBits;
  } cases[] = {
      {{"-v", "40", "--pxmag", "4"}, 1, 1},
      {{"--color", "1F3A93", "--back", "FFF3C0"}, 1, 1},
      {{"--transparent"}, 1, 1}, // a BMP shows white where nothing is drawn
      {{"--comment-down", "Lot 7", "--space-down", "20"}, 4, 8},
  };
  TTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args[0]);
    const fs::path file = dir / "depth.bmp";
    std::vector<std::string> args = {"--pxmag", "3", "-o", file.string()};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    args.push_back("smallest depth");
    const TRun run = RunInProcess(args);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::string bytes = FileContents(file);
    ASSERT_GT(bytes.size(), 54u);
    const std::uint32_t bits = Le(bytes, 28, 2);
    EXPECT_GE(bits, c.LeastBits);
    EXPECT_LE(bits, c.MostBits);
    const std::uint32_t width = Le(bytes, 18, 4), height = Le(bytes, 22, 4);
    const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
    EXPECT_EQ(bytes.size(), Le(bytes, 10, 4) + stride * height);
    EXPECT_EQ(qrtest::CommandOutput("identify -format '%w %h' '" + file.string() + "'").Out,
              std::to_string(width) + " " + std::to_string(height));
    EXPECT_EQ(DecodeFile(file).Bytes, "smallest depth");
    EXPECT_EQ(RunInProcess({"--read", file.string()}).Out, "smallest depth") << "--read";
  }
}

// Three symbols in a row, turned: the picture holds the whole sheet after
// the turn, starting at (--left, --top), and nothing else.
TEST(PictureOutput, PictureHoldsTheTurnedSheetAtItsOrigin) {
  const std::string data = "a sheet of three symbols, turned";
  const int left = 5;
  const int top = 7;
  const int cell = 29 * 2; // version 1 at two pixels per module
  for (const int angle : {0, 90, 180, 270}) {
    SCOPED_TRACE(angle);
    TTempDir dir;
    const TRun run = RunInProcess({"-o",          (dir / "sheet.png").string(),
                                   "--count",     "3",
                                   "--column",    "3",
                                   "--pxmag",     "2",
                                   "--numbering", "none",
                                   "--left",      std::to_string(left),
                                   "--top",       std::to_string(top),
                                   "--back",      "C0C0C0",
                                   "--angle",     std::to_string(angle),
                                   "-v",          "1",
                                   data});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const TGreyImage image = LoadPicture(dir / "sheet.png");
    const bool quarter = angle == 90 || angle == 270;
    EXPECT_EQ(image.Width, left + (quarter ? cell : 3 * cell));
    EXPECT_EQ(image.Height, top + (quarter ? 3 * cell : cell));
    // White before the origin; the sheet (grey background, black modules) everywhere else.
    int misplaced = 0;
    for (int y = 0; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) {
        const bool inSheet = x >= left && y >= top;
        misplaced += inSheet == (image.At(x, y) == White);
      }
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(Joined(DecodeAll(image)), data);
  }
}

TEST(PictureOutput, ReverseMirrorsTheTurnedPicture) {
  for (const char* angle : {"0", "90"}) {
    SCOPED_TRACE(angle);
    TTempDir dir;
    const std::vector<std::string> common = {"--pxmag", "2", "--angle",  angle,
                                             "--left",  "3", "mirror me"};
    std::vector<std::string> plain = common;
    plain.insert(plain.end(), {"-o", (dir / "plain.png").string()});
    std::vector<std::string> reversed = common;
    reversed.insert(reversed.end(), {"-o", (dir / "reversed.png").string(), "--reverse"});
    ASSERT_EQ(RunInProcess(plain).Exit, 0);
    ASSERT_EQ(RunInProcess(reversed).Exit, 0);

    const TGreyImage a = LoadPicture(dir / "plain.png");
    const TGreyImage b = LoadPicture(dir / "reversed.png");
    ASSERT_EQ(a.Width, b.Width);
    ASSERT_EQ(a.Height, b.Height);
    int differing = 0;
    for (int y = 0; y < a.Height; ++y) {
      for (int x = 0; x < a.Width; ++x)
        differing += a.At(x, y) != b.At(a.Width - 1 - x, y);
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(PictureOutput, ColoursAreRedGreenBlueHex) {
  struct TCase {
    std::vector<std::string> Args;
    qr::TColor Light;
    qr::TColor Dark;
  };
  const TCase cases[] = {
      {{"--color", "0000FF", "--back", "ffff00"},
       qr::RGBColor(255, 255, 0),
       qr::RGBColor(0, 0, 255)},
      {{"--color", "#123456"}, qr::clWhite, qr::RGBColor(0x12, 0x34, 0x56)},
      // Unpainted background stays the new picture's white.
      {{"--transparent", "--back", "0000FF"}, qr::clWhite, qr::clBlack},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    TTempDir dir;
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"-o", (dir / "c.png").string(), "--pxmag", "2", "colours"});
    ASSERT_EQ(RunInProcess(args).Exit, 0);
    const auto bitmap = qr::ReadPngFile((dir / "c.png").string());
    EXPECT_EQ(bitmap->Pixel(0, 0), c.Light); // quiet zone
    EXPECT_EQ(bitmap->Pixel(8, 8), c.Dark);  // the corner of the upper left finder pattern
  }
}

// Where a comment is shown and no space was given, the cell grows by the line height.
TEST(PictureOutput, CommentsGetRoomAboveAndBelowTheSymbol) {
  struct TCase {
    std::vector<std::string> Args;
    int SpaceUp;
    int SpaceDown;
  };
  const int symbol = 29 * 4;
  const TCase cases[] = {
      {{"--comment-up", "Up"}, LineHeight("Up"), 0},
      {{"--comment-down", "Down"}, 0, LineHeight("Down")},
      {{"--comment-up", "Up", "--comment-down", "Down"}, LineHeight("Up"), LineHeight("Down")},
      {{"--comment-up", "Up", "--space-up", "40"}, 40, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    TTempDir dir;
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"-o", (dir / "c.png").string(), "--pxmag", "4", "commented"});
    const TRun run = RunInProcess(args);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const TGreyImage image = LoadPicture(dir / "c.png");
    EXPECT_EQ(image.Width, symbol);
    EXPECT_EQ(image.Height, c.SpaceUp + symbol + c.SpaceDown);
    // Ink in each space that holds a comment, and the symbol still scans.
    if (c.SpaceUp > 0) {
      EXPECT_FALSE(RowsAreBlank(image, 0, c.SpaceUp));
    }
    if (c.SpaceDown > 0) {
      EXPECT_FALSE(RowsAreBlank(image, image.Height - c.SpaceDown, image.Height));
    }
    const std::vector<TDecoded> symbols = DecodeAll(image);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Bytes, "commented");
  }
}

TEST(PictureOutput, SeriesNumbersGetRoomToo) {
  TTempDir dir;
  const std::string data = "numbered pieces";
  const TRun run = RunInProcess(
      {"-o", (dir / "n.png").string(), "--count", "2", "--pxmag", "3", "-v", "1", data});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const TGreyImage image = LoadPicture(dir / "n.png");
  // Empty comments of a series show the piece number, above and below.
  EXPECT_EQ(image.Height, 29 * 3 + 2 * LineHeight("1"));
  EXPECT_FALSE(RowsAreBlank(image, 0, LineHeight("1")));
  EXPECT_EQ(Joined(DecodeAll(image)), data);
}

TEST(PictureOutput, AWideCommentWidensTheCellOnBothSides) {
  const std::string comment = "A comment much wider than the symbol it belongs to";
  const int symbol = 29 * 2;
  ASSERT_GT(TextWidth(comment), symbol);
  TTempDir dir;
  const TRun run = RunInProcess(
      {"-o", (dir / "w.png").string(), "--pxmag", "2", "--comment-down", comment, "wide"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const TGreyImage image = LoadPicture(dir / "w.png");
  EXPECT_EQ(image.Width, TextWidth(comment));
  // The symbol sits in the middle: its finder pattern starts 4 modules after the left space.
  const int leftSpace = (TextWidth(comment) - symbol) / 2;
  EXPECT_EQ(image.At(leftSpace + 8, 8), 0);
  EXPECT_EQ(image.At(leftSpace + 7, 8), White);
  EXPECT_EQ(DecodeAll(image).size(), 1u);
}

TEST(PictureOutput, UnwritablePathIsAnInputError) {
  const TRun run = RunInProcess({"-o", "/nonexistent-dir/x.png", "x"});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err,
            "qrmaker-cli: cannot write /nonexistent-dir/x.png: No such file or directory\n");
}

TEST(PictureOutput, FailedWriteLeavesTheExistingFileAsItWas) {
  TTempDir dir;
  // Room for this name, but none for the temporary file written beside it first.
  const fs::path existing = dir / (std::string(250, 'n') + ".png");
  std::ofstream(existing, std::ios::binary) << "old picture";
  const TRun run = RunInProcess({"-o", existing.string(), "x"});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_NE(run.Err.find("File name too long"), std::string::npos) << run.Err;
  EXPECT_EQ(FileContents(existing), "old picture");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / ""), fs::directory_iterator()), 1);
}

TEST(PictureOutput, ExistingFileIsReplaced) {
  TTempDir dir;
  std::ofstream(dir / "x.bmp", std::ios::binary) << "old picture";
  ASSERT_EQ(RunInProcess({"-o", (dir / "x.bmp").string(), "--pxmag", "2", "new"}).Exit, 0);
  const std::vector<TDecoded> symbols = DecodeAll(LoadPicture(dir / "x.bmp"));
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].Bytes, "new");
}

// As cp and editors do: a read-only file is replaced only with --force,
// whatever the format, and stays read-only.
TEST(PictureOutput, AReadOnlyFileIsReplacedOnlyWithForce) {
  for (const char* name : {"x.png", "x.svg", "x.pbm", "x.pdf"}) {
    SCOPED_TRACE(name);
    TTempDir dir;
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << "old picture";
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const TRun refused = RunInProcess({"-o", path, "new"});
    EXPECT_EQ(refused.Exit, 2);
    EXPECT_EQ(refused.Err, "qrmaker-cli: cannot write " + path + ": the file is read-only\n");
    EXPECT_EQ(FileContents(path), "old picture");
    const TRun forced = RunInProcess({"-o", path, "--force", "new"});
    EXPECT_EQ(forced.Exit, 0) << forced.Err;
    EXPECT_NE(FileContents(path), "old picture");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
}

TEST(PictureOutput, HugePicturesAreRefusedBeforeDrawing) {
  TTempDir dir;
  const TRun run = RunInProcess({"-o", (dir / "x.png").string(), "--pxmag", "10", "--space-left",
                                 "100000", "--space-up", "100000", "x"});
  EXPECT_EQ(run.Exit, 2);
  EXPECT_EQ(run.Err, "qrmaker-cli: the picture would be 100290 x 100290 pixels, more than "
                     "100000000; use a smaller --pxmag, "
                     "spaces, comments or font, or another --column\n");
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// A turned, mirrored or transparent bitmap holds copies of itself, so it
// is allowed fewer pixels: 180 version 40 symbols at 3 pixels a module
// (58 million pixels) are refused so drawn, with the limit named.
TEST(PictureOutput, BitmapsThatHoldCopiesOfThemselvesHaveSmallerLimits) {
  const std::string data(180, '7');
  const std::vector<std::string> sheet = {"-v",   "40",      "--count", "180",      "--mode",
                                          "plus", "--pxmag", "3",       "--column", "18"};
  struct TCase {
    std::vector<std::string> Drawing;
    const char* Size; // a quarter turn swaps the sides
    const char* Limit;
  };
  const TCase cases[] = {{{"--angle", "90"}, "5830 x 9990", "47500000"},
                         {{"--reverse"}, "9990 x 5830", "47500000"},
                         {{"--transparent"}, "9990 x 5830", "31666666"},
                         {{"--angle", "180", "--transparent"}, "9990 x 5830", "23750000"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Drawing.front());
    TTempDir dir;
    std::vector<std::string> args = sheet;
    args.insert(args.end(), c.Drawing.begin(), c.Drawing.end());
    args.insert(args.end(), {"-o", (dir / "x.png").string(), data});
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, std::string("qrmaker-cli: the picture would be ") + c.Size +
                           " pixels, more than " + c.Limit +
                           " for a bitmap turned, mirrored or transparent as asked; use a "
                           "smaller --pxmag, spaces, comments or font, another --column, or a "
                           "vector format\n");
    EXPECT_FALSE(fs::exists(dir / "x.png"));
  }
}

TEST(PictureOutput, NothingIsWrittenWhenTheDataDoesNotFit) {
  TTempDir dir;
  const TRun run =
      RunInProcess({"-o", (dir / "x.png").string(), "-v", "1", "-l", "H", std::string(18, '1')});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

} // namespace
} // namespace qrclitest
