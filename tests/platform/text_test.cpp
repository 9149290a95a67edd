/*
 * Follows text from a font name down to pixels: the name maps to a family, the engine finds font
 * files for it and for single characters, then measures, places and renders, and a bitmap canvas
 * blends the result over a filled box. Text and the names in a TFont are Shift_JIS bytes, so
 * Japanese literals are converted first. Tests use the shared default engine or build one from
 * given directories. Several expect the IPA and DejaVu Sans files by name or location and fail on
 * a machine without them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "font_engine.h"
#include "font_names.h"
#include "memory_bitmap.h"
#include "pixel_codec.h"
#include "sjis.h"

namespace qr {
namespace {

// The name is stored as given, so a Japanese one must already be Shift_JIS. Styles and colour keep
// the defaults of TFont.
TFont FontNamed(const std::string& sjisName, int size = 12) {
  TFont font;
  font.Name = sjisName;
  font.Size = size;
  return font;
}

// canonical() throws when the file does not exist, so an empty path from a failed match ends the
// test with an exception.
std::string FileNameOf(const std::string& path) {
  return std::filesystem::canonical(path).filename().string(); // fonts-japanese-*.ttf are links
}

// Counts every pixel with coverage above 0, so a faint glyph edge weighs as much as a solid
// stroke.
int InkedPixels(const TTextMask& mask) {
  int count = 0;
  for (std::uint8_t c : mask.Coverage)
    count += c != 0;
  return count;
}

TEST(FontNames, WindowsJapaneseFacesMapToTheIpaFaces) {
  // Names are code points here, not Shift_JIS. Full-width, ASCII and lower-case spellings must
  // meet in one family, while a name without a mapping, and the empty name, come back unchanged.
  const struct {
    std::u32string name;
    std::string family;
  } cases[] = {
      {U"ＭＳ Ｐゴシック", "IPAPGothic"}, {U"MS PGothic", "IPAPGothic"},
      {U"MS P Gothic", "IPAPGothic"},     {U"ms pgothic", "IPAPGothic"},
      {U"ＭＳ ゴシック", "IPAGothic"},    {U"MS Gothic", "IPAGothic"},
      {U"ＭＳ 明朝", "IPAMincho"},        {U"MS Mincho", "IPAMincho"},
      {U"DejaVu Serif", "DejaVu Serif"},  {U"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FamilyForFontName(c.name), c.family) << CodePointsToUtf8(c.name);
}

TEST(FontMatching, JapaneseWindowsNamesFindTheInstalledIpaFiles) {
  auto& fonts = TFontEngine::Default();
  EXPECT_EQ(FileNameOf(fonts.PrimaryFaceFile(FontNamed(Utf8ToShiftJis("ＭＳ Ｐゴシック")))),
            "ipagp.ttf");
  EXPECT_EQ(FileNameOf(fonts.PrimaryFaceFile(FontNamed("MS PGothic"))), "ipagp.ttf");
  EXPECT_EQ(FileNameOf(fonts.PrimaryFaceFile(FontNamed(Utf8ToShiftJis("ＭＳ ゴシック")))),
            "ipag.ttf");
  // An empty or unknown name must still find some face; which one is left open, since that depends
  // on the installed fonts.
  EXPECT_FALSE(fonts.PrimaryFaceFile(FontNamed("")).empty());
  EXPECT_FALSE(fonts.PrimaryFaceFile(FontNamed("No Such Face At All")).empty());
}

TEST(FontMatching, GlyphsMissingFromTheFaceComeFromAFaceThatHasThem) {
  auto& fonts = TFontEngine::Default();
  const TFont dejaVu = FontNamed("DejaVu Sans", 20);
  // The checks below mean something only if this face was really found, hence the assertion that
  // stops the test.
  ASSERT_EQ(FileNameOf(fonts.PrimaryFaceFile(dejaVu)), "DejaVuSans.ttf");
  EXPECT_EQ(FileNameOf(fonts.FaceFileFor(dejaVu, U'A')), "DejaVuSans.ttf");
  EXPECT_NE(FileNameOf(fonts.FaceFileFor(dejaVu, U'漢')), "DejaVuSans.ttf");
  EXPECT_GT(InkedPixels(fonts.Render(dejaVu, Utf8ToShiftJis("漢"))), 20);
}

// Where a vector file draws each glyph: in the face the bitmap draws it in,
// at the bitmap's pen positions, which end at the measured width.
TEST(FontMatching, PlacedGlyphsFollowTheBitmapsFacesAndPens) {
  auto& fonts = TFontEngine::Default();
  const TFont dejaVu = FontNamed("DejaVu Sans", 20);
  const std::string text = Utf8ToShiftJis("AV漢字 x");
  const std::u32string codePoints = ShiftJisToCodePoints(text);
  const std::vector<TPlacedGlyph> glyphs = fonts.PlaceGlyphs(dejaVu, text);
  // One glyph per character, not per byte: the text has six characters in eight bytes, as each
  // kanji takes two.
  ASSERT_EQ(glyphs.size(), codePoints.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(glyphs[i].CodePoint, codePoints[i]);
    EXPECT_EQ(glyphs[i].File, fonts.FaceFileFor(dejaVu, codePoints[i]));
    EXPECT_NE(glyphs[i].Glyph, 0u) << "every character has a glyph here";
    EXPECT_TRUE(glyphs[i].Outline);
    // Strictly rising pens mean that the space moves the pen too, though it has no ink.
    if (i > 0) {
      EXPECT_GT(glyphs[i].Pen, glyphs[i - 1].Pen);
    }
  }
  EXPECT_EQ(glyphs[0].Pen, 0);
  const int width = fonts.Measure(dejaVu, text).Width;
  EXPECT_GT(width, glyphs.back().Pen);
  EXPECT_LE(width - glyphs.back().Pen, 20) << "the last advance, at most an em";
  EXPECT_TRUE(fonts.PlaceGlyphs(FontNamed("DejaVu Sans", 0), text).empty());
}

TEST(TextMeasure, AsciiAndJapaneseHaveAnExtentInTheDefaultAndMsPGothicFaces) {
  TMemoryBitmap bitmap(1, 1, TPixelFormat::pf32bit);
  TCanvas& canvas = bitmap.Canvas();
  for (const std::string& name : {std::string(), Utf8ToShiftJis("ＭＳ Ｐゴシック")}) {
    for (const std::string& text :
         {std::string("QR Code 0123"), Utf8ToShiftJis("日本語のテキスト")}) {
      SCOPED_TRACE(ShiftJisToUtf8(name) + " / " + ShiftJisToUtf8(text));
      canvas.Font.Name = name;
      EXPECT_GT(canvas.TextWidth(text), 0);
      EXPECT_GT(canvas.TextHeight(text), 0);
      // A positive extent could still be a blank area, so the rendered mask must hold ink as well.
      EXPECT_GT(InkedPixels(TFontEngine::Default().Render(canvas.Font, text)), 10);
    }
  }
}

TEST(TextMeasure, EmptyTextHasNoWidthButTheLineHeight) {
  TMemoryBitmap bitmap(1, 1);
  EXPECT_EQ(bitmap.Canvas().TextWidth(""), 0);
  // "Xg" has a capital and a descender; equal heights show that the height belongs to the font and
  // not to the characters in the text.
  EXPECT_EQ(bitmap.Canvas().TextHeight(""), bitmap.Canvas().TextHeight("Xg"));
  EXPECT_GT(bitmap.Canvas().TextHeight(""), 0);
}

TEST(TextMeasure, WidthAddsUpAndGrowsWithSize) {
  auto& fonts = TFontEngine::Default();
  const std::string text = Utf8ToShiftJis("Size サイズ");
  // Starting from 0 makes the smallest size prove a positive extent too; after that each size must
  // be strictly larger than the one before.
  int lastHeight = 0, lastWidth = 0;
  for (int size : {6, 9, 12, 24, 48}) {
    const TTextExtent extent = fonts.Measure(FontNamed("", size), text);
    EXPECT_GT(extent.Height, lastHeight) << size;
    EXPECT_GT(extent.Width, lastWidth) << size;
    lastHeight = extent.Height;
    lastWidth = extent.Width;
  }
  const TFont font = FontNamed(Utf8ToShiftJis("ＭＳ Ｐゴシック"));
  // The width must be the plain sum of the characters' advances; kerning between the pair, or
  // rounding only the total, could break this.
  EXPECT_EQ(fonts.Measure(font, "AB").Width,
            fonts.Measure(font, "A").Width + fonts.Measure(font, "B").Width);
  EXPECT_EQ(fonts.Measure(FontNamed("", 0), text).Width, 0);
}

TEST(TextMeasure, BrokenShiftJisStillMeasuresAndRenders) {
  auto& fonts = TFontEngine::Default();
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape. The other texts hold a byte that starts no character and a lead byte with nothing
  // after it.
  for (const std::string text : {"A\x80"
                                 "B",
                                 "\xFF", "AB\x82"}) {
    EXPECT_GT(fonts.Measure(FontNamed(""), text).Width, 0);
    // The mask must be exactly as wide as the measured text, also when bytes had to be replaced,
    // because callers size the box by measuring.
    EXPECT_EQ(fonts.Render(FontNamed(""), text).Width, fonts.Measure(FontNamed(""), text).Width);
  }
}

TEST(TextStyle, BoldWidensItalicSlantsUnderlineAndStrikeOutDrawBars) {
  auto& fonts = TFontEngine::Default();
  const std::string text = "Hello";
  // Each variant below copies this font and switches on one style, so a difference from the base
  // mask comes from that style alone.
  TFont plain = FontNamed(Utf8ToShiftJis("ＭＳ Ｐゴシック"), 20);
  const TTextMask base = fonts.Render(plain, text);

  TFont bold = plain;
  bold.Bold = true;
  EXPECT_GT(fonts.Measure(bold, text).Width, base.Width);
  EXPECT_GT(InkedPixels(fonts.Render(bold, text)), InkedPixels(base));

  TFont italic = plain;
  italic.Italic = true;
  const TTextMask slanted = fonts.Render(italic, text);
  // Slanting must not change the advances: the width stays, and only the coverage differs.
  EXPECT_EQ(slanted.Width, base.Width);
  EXPECT_NE(slanted.Coverage, base.Coverage);

  // Lists the rows whose pixels are all fully covered, which is how a bar across the whole text
  // shows. A mask of width 0 would report all its rows.
  const auto fullRows = [](const TTextMask& mask) {
    std::vector<int> rows;
    for (int y = 0; y < mask.Height; ++y) {
      bool full = true;
      for (int x = 0; x < mask.Width && full; ++x)
        full = mask.At(x, y) == 255;
      if (full)
        rows.push_back(y);
    }
    return rows;
  };
  // If the letters alone gave a full row, finding one in the styled masks would prove nothing.
  ASSERT_TRUE(fullRows(base).empty());
  TFont underline = plain, strike = plain;
  underline.Underline = true;
  strike.StrikeOut = true;
  const auto underlineRows = fullRows(fonts.Render(underline, text));
  const auto strikeRows = fullRows(fonts.Render(strike, text));
  ASSERT_FALSE(underlineRows.empty());
  ASSERT_FALSE(strikeRows.empty());
  EXPECT_LT(strikeRows.back(), underlineRows.front()); // strike-out runs above the underline
}

// The canvas must fill exactly the box with the brush and blend the glyphs
// in the font colour over it, leaving everything else alone.
TEST(TextOut, FillsTheBoxAndBlendsInkInsideItOnly) {
  const TColor background = RGBColor(0, 255, 0), brush = RGBColor(255, 255, 0),
               ink = RGBColor(0, 0, 255);
  TMemoryBitmap bitmap(200, 60, TPixelFormat::pf32bit);
  TCanvas& canvas = bitmap.Canvas();
  canvas.BrushColor = background;
  canvas.FillRect({0, 0, 200, 60});
  canvas.BrushColor = brush;
  canvas.Font = FontNamed(Utf8ToShiftJis("ＭＳ Ｐゴシック"), 14);
  canvas.Font.Color = ink;
  const std::string text = Utf8ToShiftJis("Ag日本");
  // Right and Bottom are exclusive: the last column that belongs to the box is 10 + width - 1.
  const TRect box{10, 7, 10 + canvas.TextWidth(text), 7 + canvas.TextHeight(text)};
  canvas.TextOut(box.Left, box.Top, text);

  int inked = 0, solid = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const TColor c = bitmap.Pixel(x, y);
      // Outside pixels are checked and skipped here, as the blend check below holds only inside
      // the box. ASSERT stops at the first wrong pixel instead of reporting up to 12000.
      if (!(x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom)) {
        ASSERT_EQ(c, background) << "outside the box at " << x << "," << y;
        continue;
      }
      // Brush blue is 0 and ink blue 255, so the blue channel is the coverage.
      ASSERT_EQ(c, BlendColor(brush, ink, BlueOf(c)))
          << "not a brush/ink blend at " << x << "," << y;
      // Touched and fully covered pixels are counted apart: coverage 0 leaves the brush, 255 gives
      // the pure ink colour, and text drawn too faintly would raise only the first count.
      inked += c != brush;
      solid += c == ink;
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_GT(solid, 10);
  // The first row of the box is above every glyph here: pure brush.
  for (int x = box.Left; x < box.Right; ++x)
    EXPECT_EQ(bitmap.Pixel(x, box.Top), brush);
}

TEST(TextOut, ClipsAtTheBitmapEdgesAndWorksInPaletteFormats) {
  for (TPixelFormat pf : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf16bit}) {
    SCOPED_TRACE(int(pf));
    TMemoryBitmap bitmap(30, 12, pf);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font.Size = 24;
    canvas.BrushColor = clWhite;
    // This text starts left of and above the bitmap; the next starts inside with just 10 columns
    // and 8 rows left, so all four edges get clipped.
    canvas.TextOut(-7, -5, Utf8ToShiftJis("漢字W"));
    canvas.TextOut(20, 4, "WWW");
    int black = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 30; ++x)
        black += bitmap.Pixel(x, y) == clBlack;
    // The limit is low because only parts of the glyphs are visible and only exact black counts.
    EXPECT_GT(black, 5);
  }
}

TEST(FontEngineWithoutFonts, MeasuresNothingAndDrawsNothing) {
  auto fonts = TFontEngine::FromFontDirectories({});
  EXPECT_EQ(fonts->Measure(FontNamed(""), "abc").Width, 0);
  EXPECT_EQ(fonts->Measure(FontNamed(""), "abc").Height, 0);
  EXPECT_TRUE(fonts->PrimaryFaceFile(FontNamed("")).empty());

  TMemoryBitmap bitmap(20, 20, TPixelFormat::pf24bit, *fonts);
  // A black brush would make any filled box visible; with a measured extent of 0 x 0 there is no
  // box, and the bitmap must stay white.
  bitmap.Canvas().BrushColor = clBlack;
  bitmap.Canvas().TextOut(0, 0, "abc");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(bitmap.Pixel(x, y), clWhite);
}

TEST(FontEngineWithOneDirectory, AnyNameFallsBackToTheFacesThatAreThere) {
  const std::string directory = "/usr/share/fonts/opentype/ipafont-gothic";
  auto fonts = TFontEngine::FromFontDirectories({directory});
  const TFont font = FontNamed("DejaVu Sans");
  // The requested face is not in this directory, so the match must settle for a file that is, and
  // that file must also draw the kanji below.
  EXPECT_EQ(std::filesystem::path(fonts->PrimaryFaceFile(font)).parent_path(), directory);
  EXPECT_GT(fonts->Measure(font, Utf8ToShiftJis("日本")).Width, 0);
  EXPECT_GT(InkedPixels(fonts->Render(font, Utf8ToShiftJis("日本"))), 20);
}

} // namespace
} // namespace qr
