// PDF and EPS sheets with text, which the print module writes itself with
// the glyphs drawn from their fonts' outlines: rendered at one pixel per
// picture pixel, the symbols are the bitmap's pixel for pixel and decode,
// the texts land where the bitmap's do, and a PDF's text can be extracted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "font_engine.h"
#include "memory_bitmap.h"
#include "print_writer.h"
#include "recorded_metafile.h"
#include "shell_command.h"
#include "sjis.h"
#include "vector_readers.h"

namespace qrclitest {
namespace {

TGreyImage Rendered(const std::string& file) {
  const std::string png = file + ".png";
  EXPECT_EQ(qrtest::RunCommand(qrtest::RenderAt96Command(file, png, /*smoothText=*/true)), 0);
  const qrtest::TGreyImage grey = qrtest::GreyOfPngFile(png);
  return {grey.Width, grey.Height, grey.Pixels};
}

// The two most frequent greys: the symbols' colour and the background's.
std::array<std::uint8_t, 2> SheetGreys(const TGreyImage& image) {
  std::array<int, 256> count{};
  for (std::uint8_t v : image.Pixels)
    ++count[v];
  const auto first = std::max_element(count.begin(), count.end());
  *first = -*first;
  const auto second = std::max_element(count.begin(), count.end());
  return {std::uint8_t(first - count.begin()), std::uint8_t(second - count.begin())};
}

// The part of a picture's rows and columns a comparison looks at.
struct TBand {
  int Top = 0, Bottom = 0; // rows, Bottom excluded
};

// Rows with other greys than the sheet's two colours have anti-aliased text.
bool RowHasText(const TGreyImage& image, int y) {
  const std::array<std::uint8_t, 2> sheet = SheetGreys(image);
  for (int x = 0; x < image.Width; ++x)
    if (image.At(x, y) != sheet[0] && image.At(x, y) != sheet[1])
      return true;
  return false;
}

// The bands of rows with anti-aliased text in the bitmap, each widened by a
// row or two for glyphs a renderer places a little differently.
std::vector<TBand> TextBands(const TGreyImage& bitmap) {
  constexpr int margin = 2;
  std::vector<TBand> bands;
  for (int y = 0; y < bitmap.Height; ++y) {
    if (!RowHasText(bitmap, y))
      continue;
    const int top = std::max(0, y - margin), bottom = std::min(bitmap.Height, y + 1 + margin);
    if (!bands.empty() && bands.back().Bottom >= top)
      bands.back().Bottom = bottom;
    else
      bands.push_back({top, bottom});
  }
  return bands;
}

bool InBands(const std::vector<TBand>& bands, int y) {
  return std::any_of(bands.begin(), bands.end(),
                     [y](const TBand& b) { return y >= b.Top && y < b.Bottom; });
}

// Ink: how much darker than the background a pixel is.
int Ink(const TGreyImage& image, int x, int y) {
  return std::max(0, int(image.At(0, 0)) - int(image.At(x, y)));
}

// Where a band's ink lies: its first and last inked columns and its weight.
struct TInk {
  int First = -1, Last = -1;
  long long Total = 0;
};

TInk InkOf(const TGreyImage& image, const TBand& band) {
  TInk ink;
  for (int x = 0; x < image.Width; ++x) {
    for (int y = band.Top; y < band.Bottom; ++y) {
      const int v = Ink(image, x, y);
      ink.Total += v;
      if (v > 64) {
        ink.First = ink.First < 0 ? x : ink.First;
        ink.Last = x;
      }
    }
  }
  return ink;
}

// A sheet of four symbols with piece numbers above and a Japanese comment
// below each, written as PNG and as file, which must be drawn without cairo.
struct TSheet {
  TGreyImage Bitmap;
  TGreyImage Shown;
  std::string File;
};

const std::string Comment = "Lot 7 日本語のコメント";

TSheet WriteSheet(const TTempDir& dir, const std::string& ext) {
  // Colours as the sheets without text are compared in: poppler leaves
  // some edges of a black-on-white sheet partly covered, text or none.
  const std::vector<std::string> options = {
      "--count",     "4",    "--mode",         "plus", "-v",      "5",      "--pxmag", "2",
      "--column",    "2",    "--dpi",          "96",   "--color", "1F3A93", "--back",  "FFF3C0",
      "--numbering", "head", "--comment-down", Comment};
  const std::string data(800, '7');
  TSheet sheet;
  for (const std::string& name : {std::string("sheet.png"), "sheet" + ext}) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-o", (dir / name).string(), data});
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 0) << run.Err;
  }
  sheet.Bitmap = LoadPicture(dir / "sheet.png");
  sheet.File = (dir / ("sheet" + ext)).string();
  sheet.Shown = Rendered(sheet.File);
  return sheet;
}

TEST(PrintText, ASheetWithTextIsTheBitmapWithItsTextsInPlace) {
  TTempDir dir;
  for (const std::string ext : {".pdf", ".eps"}) {
    SCOPED_TRACE(ext);
    const TSheet sheet = WriteSheet(dir, ext);
    EXPECT_EQ(FileContents(sheet.File).find("cairo"), std::string::npos)
        << "written by the module's own writer";
    ASSERT_EQ(sheet.Shown.Width, sheet.Bitmap.Width);
    ASSERT_EQ(sheet.Shown.Height, sheet.Bitmap.Height);
    // Outside the texts' rows, pixel for pixel.
    const std::vector<TBand> bands = TextBands(sheet.Bitmap);
    ASSERT_GE(bands.size(), 2u) << "rows of piece numbers and of comments";
    int different = 0;
    for (int y = 0; y < sheet.Bitmap.Height; ++y)
      for (int x = 0; x < sheet.Bitmap.Width && !InBands(bands, y); ++x)
        different += std::abs(int(sheet.Bitmap.At(x, y)) - int(sheet.Shown.At(x, y))) > 64;
    EXPECT_EQ(different, 0);
    EXPECT_EQ(DecodeAll(sheet.Shown).size(), 4u);
    // The texts' ink where the bitmap has it: the same first and last
    // columns within a pixel, and about as much of it.
    for (const TBand& band : bands) {
      SCOPED_TRACE("rows " + std::to_string(band.Top) + " to " + std::to_string(band.Bottom));
      const TInk bitmap = InkOf(sheet.Bitmap, band), shown = InkOf(sheet.Shown, band);
      EXPECT_NEAR(shown.First, bitmap.First, 1);
      EXPECT_NEAR(shown.Last, bitmap.Last, 1);
      // Ghostscript's smoothing inks thin glyphs more heavily than
      // FreeType's: half as much again for the piece numbers (it draws the
      // PDF's glyphs so too).
      const double inkTolerance = ext == ".pdf" ? 0.2 : 0.6;
      EXPECT_NEAR(double(shown.Total), double(bitmap.Total), inkTolerance * double(bitmap.Total));
    }
  }
}

TEST(PrintText, APdfsTextCanBeExtracted) {
  TTempDir dir;
  const TSheet sheet = WriteSheet(dir, ".pdf");
  const std::string text =
      qrtest::CommandOutput("pdftotext " + qrtest::ShellQuoted(sheet.File) + " -").Out;
  int comments = 0;
  for (std::size_t at = text.find(Comment); at != std::string::npos;
       at = text.find(Comment, at + 1))
    ++comments;
  EXPECT_EQ(comments, 4) << text;
  for (const char* piece : {"1", "2", "3", "4"})
    EXPECT_NE(text.find(piece), std::string::npos) << text;
  const std::string fonts =
      qrtest::CommandOutput("pdffonts " + qrtest::ShellQuoted(sheet.File)).Out;
  EXPECT_NE(fonts.find("Type 3"), std::string::npos) << fonts;
}

// More different characters than one Type 3 font holds: the glyphs go on
// into a second font, and the text still reads back as written.
TEST(PrintText, ALineOfMoreThan256DifferentCharactersReadsBack) {
  std::string sjis;
  for (int lead : {0x8A, 0x8B, 0x8C})
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F)
        sjis += {char(lead), char(trail)};
  const std::string utf8 = qr::CodePointsToUtf8(qr::ShiftJisToCodePoints(sjis));
  qr::TRecordedMetafile picture;
  {
    auto canvas = picture.Record();
    canvas->Font.Size = 6;
    const int width = canvas->TextWidth(sjis);
    ASSERT_GT(width, 0) << "a face for the characters";
    picture.SetSize(width + 4, canvas->TextHeight(sjis) + 4);
    canvas->TextOut(2, 2, sjis);
  }
  TTempDir dir;
  const std::string path = (dir / "line.pdf").string();
  qrread::WritePageFile(picture, path, qrread::TPrintKind::Pdf, qr::TBackground::Keep,
                        qr::TResolution{96});
  const std::string fonts = qrtest::CommandOutput("pdffonts " + qrtest::ShellQuoted(path)).Out;
  EXPECT_GE(std::count(fonts.begin(), fonts.end(), '\n'), 4) << "two fonts\n" << fonts;
  std::string text =
      qrtest::CommandOutput("pdftotext -raw " + qrtest::ShellQuoted(path) + " -").Out;
  text.erase(
      std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }),
      text.end());
  EXPECT_EQ(text, utf8);
}

// The picture as its bitmap shows it, in grey.
TGreyImage BitmapOf(const qr::TRecordedMetafile& picture) {
  qr::TMemoryBitmap bitmap(picture.Width(), picture.Height(), qr::TPixelFormat::pf32bit);
  picture.ReplayOnto(bitmap.Canvas());
  TGreyImage grey{picture.Width(), picture.Height(), {}};
  for (int y = 0; y < grey.Height; ++y)
    for (int x = 0; x < grey.Width; ++x) {
      const qr::TColor c = bitmap.Pixel(x, y);
      grey.Pixels.push_back(std::uint8_t((qr::RedOf(c) + qr::GreenOf(c) + qr::BlueOf(c)) / 3));
    }
  return grey;
}

// TrueType and CFF outlines, and the bold and slant made for a face that has
// neither: each glyph's ink where the bitmap has it.
TEST(PrintText, GlyphsOfEveryKindOfFaceLandWhereTheBitmapsDo) {
  const struct {
    const char* Name;
    bool Bold, Italic;
  } cases[] = {
      {"DejaVu Sans", false, false}, // TrueType
      {"Nimbus Sans", false, false}, // OpenType with CFF outlines
      {"IPAGothic", true, true},     // bold and slant made from the regular face
  };
  const std::string text = qr::Utf8ToShiftJis("QR Code 7 請求書");
  TTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    qr::TFont font;
    font.Name = c.Name;
    font.Size = 14;
    font.Bold = c.Bold;
    font.Italic = c.Italic;
    const std::vector<qr::TPlacedGlyph> glyphs = qr::TFontEngine::Default().PlaceGlyphs(font, text);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs[0].Embolden, c.Bold);
    EXPECT_EQ(glyphs[0].Oblique, c.Italic);
    qr::TRecordedMetafile picture;
    {
      auto canvas = picture.Record();
      canvas->Font = font;
      const int width = canvas->TextWidth(text) + 8, height = canvas->TextHeight(text) + 8;
      picture.SetSize(width, height);
      canvas->FillRect({0, 0, width, height});
      canvas->TextOut(4, 4, text);
    }
    const std::string path = (dir / "text.pdf").string();
    qrread::WritePageFile(picture, path, qrread::TPrintKind::Pdf, qr::TBackground::Keep,
                          qr::TResolution{96});
    EXPECT_EQ(FileContents(path).find("cairo"), std::string::npos);
    const qrread::TGreyPage page = qrread::RenderPdfPage(path, 96.0 / 72, 100000000);
    const TGreyImage bitmap = BitmapOf(picture), shown{page.Width, page.Height, page.Grey};
    ASSERT_EQ(shown.Width, bitmap.Width);
    ASSERT_EQ(shown.Height, bitmap.Height);
    const TInk expected = InkOf(bitmap, {0, bitmap.Height}), got = InkOf(shown, {0, shown.Height});
    EXPECT_NEAR(got.First, expected.First, 1);
    if (c.Italic) {
      // The slant leans the last glyph's top past the text box, where the
      // bitmap cuts it off and the page does not.
      EXPECT_GE(got.Last, expected.Last - 1);
      EXPECT_LE(got.Last, expected.Last + 4);
    } else {
      EXPECT_NEAR(got.Last, expected.Last, 1);
    }
    EXPECT_NEAR(double(got.Total), double(expected.Total), 0.2 * double(expected.Total));
  }
}

// A face of bitmaps only, no outlines: one 12-pixel letter A.
constexpr const char* BitmapFace = R"(STARTFONT 2.1
FONT -misc-qrtestbitmap-medium-r-normal--12-120-75-75-c-80-iso10646-1
SIZE 12 75 75
FONTBOUNDINGBOX 8 12 0 -2
STARTPROPERTIES 7
FAMILY_NAME "QRTestBitmap"
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
PIXEL_SIZE 12
FONT_ASCENT 10
FONT_DESCENT 2
DEFAULT_CHAR 65
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 8 0
BBX 8 12 0 -2
BITMAP
18
24
42
42
7E
42
42
42
00
00
00
00
ENDCHAR
ENDFONT
)";

// A text whose face has no outlines cannot be drawn by the module's own
// writer: the page goes through cairo.
TEST(PrintText, APageWhoseTextHasABitmapOnlyFaceIsDrawnByCairo) {
  TTempDir dir;
  std::filesystem::create_directory(dir / "fonts");
  std::ofstream(dir / "fonts" / "bitmap.bdf") << BitmapFace;
  const auto fonts = qr::TFontEngine::FromFontDirectories({(dir / "fonts").string()});
  qr::TFont font;
  font.Size = 9; // 12 pixels, the face's one size
  const std::vector<qr::TPlacedGlyph> glyphs = fonts->PlaceGlyphs(font, "A");
  if (glyphs.empty())
    GTEST_SKIP() << "fontconfig does not offer the bitmap face";
  EXPECT_FALSE(glyphs[0].Outline);
  qr::TRecordedMetafile picture(*fonts);
  picture.SetSize(40, 20);
  {
    auto canvas = picture.Record();
    canvas->Font = font;
    canvas->FillRect({0, 0, 10, 10});
    canvas->TextOut(12, 2, "A");
  }
  const std::string path = (dir / "bitmap.pdf").string();
  qrread::WritePageFile(picture, path, qrread::TPrintKind::Pdf, qr::TBackground::Keep,
                        qr::TResolution{96});
  EXPECT_NE(FileContents(path).find("cairo"), std::string::npos);
}

} // namespace
} // namespace qrclitest
