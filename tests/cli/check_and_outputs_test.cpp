// --check, the fewest-bits division as the default, transparent PNG and
// netpbm files.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <fstream>
#include <memory>

#include "cli_errors.h"
#include "cli_test_support.h"
#include "made_symbols.h"
#include "sample_text.h"
#include "shell_command.h"
#include "sjis.h"
#include "symbol_check.h"

namespace qrclitest {
namespace {

using qrcli::exitCheckFailed;

// The version --info reports for a run, or 0 when the run failed.
int VersionOf(const std::vector<std::string>& args, const std::string& input = "") {
  // Adds --info, whose report goes to standard error, and --pbm, which sends the symbol to
  // standard output, so the report can be searched by itself. A failed run gives 0, below every
  // real version, so a caller that compares results must rule out 0 first.
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--info", "--pbm"});
  const TRun run = RunInProcess(all, input);
  if (run.Exit != 0)
    return 0;
  const auto at = run.Err.find("Version=");
  // "Version=" is 8 characters long, and stoi stops at the line end after the number.
  return std::stoi(run.Err.substr(at + 8));
}

// Texts like those that made mixed modes worth having; input is Shift_JIS bytes
// unless a UTF-8 text is given.
struct TVersionCase {
  const char* Name;
  std::string Utf8; // TEXT, or empty for Input
  // Goes to standard input for -i -, and is used only when Utf8 is empty.
  std::string Input;
};

TEST(OptimalDefault, NeverLargerThanByteModeOrTheRuleAndSmallerWhereMixingPays) {
  std::string prices;
  for (int i = 1; i <= 12; ++i)
    prices += "item " + std::to_string(i) + " x 3個 = 384円 (税込)\n";
  const TVersionCase cases[] = {
      {"price list", prices, ""},
      {"address", "Flat 5, 5階, 1-2-3 Shibuya, Tokyo 150-0002, Mr. Smith 様", ""},
      {"500 random bytes", "", qrtest::AnyByteText(500, 5)},
      {"Kanji address", "東京都渋谷区神南一丁目二番三号　渋谷ビル五階　山田太郎様", ""},
  };
  for (const TVersionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Builds the arguments of one run: the extra options, level M, then the text or -i -. The
    // three runs of a case therefore differ in --emode alone, and their versions can be compared.
    auto args = [&](std::vector<std::string> extra) {
      extra.insert(extra.end(), {"-l", "M"});
      if (c.Utf8.empty())
        extra.insert(extra.end(), {"-i", "-"});
      else
        extra.push_back(c.Utf8);
      return extra;
    };
    const int optimal = VersionOf(args({}), c.Input);
    const int rule = VersionOf(args({"--emode", "auto"}), c.Input);
    // Without this a failed run would pass the next comparison, since 0 is below any version. A
    // failed rule run needs no check of its own: its 0 is less than optimal and fails there.
    ASSERT_GT(optimal, 0);
    EXPECT_LE(optimal, rule);
    // A TEXT's Kanji stay in Kanji mode (and --emode byte writes it in UTF-8),
    // so one byte segment is a bound only for a file's bytes.
    if (const int bytes = VersionOf(args({"--emode", "byte"}), c.Input);
        bytes > 0 && c.Utf8.empty()) {
      EXPECT_LE(optimal, bytes);
    }
  }
  // Where the rule keeps a file's Kanji-like pairs apart, mixing into bytes pays.
  EXPECT_LT(VersionOf({"-l", "M", "-i", "-"}, qr::Utf8ToShiftJis(prices)),
            VersionOf({"-l", "M", "--emode", "auto", "-i", "-"}, qr::Utf8ToShiftJis(prices)));
  // The loop has already shown that the default run of these bytes gives a version above 0, so the
  // smaller value on the left is not that of a failed run.
  EXPECT_LT(VersionOf({"-l", "M", "-i", "-"}, qrtest::AnyByteText(500, 5)),
            VersionOf({"-l", "M", "--emode", "auto", "-i", "-"}, qrtest::AnyByteText(500, 5)));
}

TEST(OptimalDefault, InfoNamesTheDivision) {
  // The line end in each expected text makes the value match to its end. No option and --emode
  // optimal must report the same.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "Segmentation=optimal\n"},
      {{"--emode", "optimal"}, "Segmentation=optimal\n"},
      {{"--emode", "auto"}, "Segmentation=rule\n"},
      {{"--emode", "byte"}, "Segmentation=fixed\n"},
  };
  for (const auto& [extra, line] : cases) {
    std::vector<std::string> args = extra;
    args.insert(args.end(), {"--info", "--pbm", "ab1234"});
    const TRun run = RunInProcess(args);
    ASSERT_EQ(run.Exit, 0);
    EXPECT_NE(run.Err.find(line), std::string::npos) << run.Err;
  }
}

// ---- --check ------------------------------------------------------------------------

TEST(Check, GoodSymbolsPassForEveryOutput) {
  TTempDir dir;
  const std::string text = "Check 1234567890 漢字 mixed";
  // The empty list is the plain terminal output. The others cover a turned picture, transparency,
  // captions, a background colour and series; 20 pieces are more than the 16 that one Structured
  // Append series can number.
  const std::vector<std::vector<std::string>> outputs = {
      {},
      {"--terminal", "ansi"},
      {"--pbm"},
      {"-o", (dir / "a.png").string()},
      {"-o", (dir / "a.bmp").string(), "--angle", "90", "--pxmag", "3"},
      {"-o", (dir / "a.pbm").string()},
      {"-o", (dir / "t.png").string(), "--transparent"},
      {"-o", (dir / "s.png").string(), "--count", "3", "--comment-up", "x"},
      {"--count", "20", "--pbm"},
      {"-o", (dir / "a.pdf").string(), "--dpi", "300", "--module-mm", "0.4"},
      {"-o", (dir / "s.pdf").string(), "--count", "3", "--comment-down", "漢字", "--back",
       "FFF3C0"},
  };
  for (const auto& output : outputs) {
    std::vector<std::string> args = output;
    args.insert(args.end(), {"--check", text});
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, 0) << (output.empty() ? "terminal" : output[0]) << ": " << run.Err;
    // A check that passes says nothing, so standard error must stay empty for each output.
    EXPECT_EQ(run.Err, "");
  }
}

// The pieces of a connect series.
qrcli::TSymbolSet Series() {
  // The PDF test below writes a file with these same arguments and compares it with this set, so
  // the options and the text must be changed in both places together.
  return MadeSymbols(
      {"--mode", "connect", "--count", "3", "-v", "2", "one piece, two pieces, three pieces"});
}

TEST(Check, ADamagedSymbolIsCaught) {
  qrcli::TSymbolSet code = Series();
  ASSERT_TRUE(code.AllFit);
  // The undamaged series passes first, so the failure below can come only from the flipped
  // modules.
  EXPECT_EQ(qrcli::CheckModuleGrids(code), "");

  // Piece 2 loses a block of modules past what error correction repairs.
  int piece = 0;
  // The callback gets each piece's grid by reference before it is read back. The counter lets it
  // change the second and leave the others as made.
  const std::string damaged = qrcli::CheckModuleGrids(code, [&](qrcli::TModuleGrid& grid) {
    if (++piece != 2)
      return;
    // Flips 12 * 12 = 144 modules. Version 2 has 25 modules a side, so indexes up to 23 stay
    // inside the grid.
    for (std::size_t r = 12; r < 24; ++r) {
      for (std::size_t c = 12; c < 24; ++c)
        grid[r][c] = !grid[r][c];
    }
  });
  EXPECT_EQ(damaged, "piece 2 of 3 was not read back as made");
}

// A PDF is read back from the file as poppler renders it: a file that
// shows other symbols fails the check.
TEST(Check, APdfIsReadFromTheFileItself) {
  TTempDir dir;
  const std::string path = (dir / "series.pdf").string();
  qrcli::TSymbolSet code = Series();
  // The check needs to know just which file to read and in what format; the expected pieces come
  // from code.
  qrcli::TCliOptions options;
  options.OutputFile = path;
  options.OutputFormat = qr::TFileFormat::Pdf;
  ASSERT_EQ(RunInProcess({"--mode", "connect", "--count", "3", "-v", "2", "-o", path,
                          "one piece, two pieces, three pieces"})
                .Exit,
            0);
  EXPECT_EQ(qrcli::CheckWrittenSymbols(options, code), "");
  // Overwrites the same file with two pieces while code still holds three. The text is now cut
  // elsewhere, so the first piece already differs and is the one named.
  ASSERT_EQ(RunInProcess({"--mode", "connect", "--count", "2", "-v", "2", "-o", path,
                          "one piece, two pieces, three pieces"})
                .Exit,
            0);
  EXPECT_EQ(qrcli::CheckWrittenSymbols(options, code), "piece 1 of 3 was not read back as made");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // check. A file that cannot be read as a PDF throws, while wrong symbols give a message.
  std::ofstream(path) << "not a PDF";
  EXPECT_THROW(qrcli::CheckWrittenSymbols(options, code), qrcli::EInputError);
}

TEST(Check, ComparisonCatchesWrongBytesPlacesAndParity) {
  // The numbers are the place in the series, the number of pieces and the parity. The symbols read
  // are listed in reverse, as a decoder may find them in any order; they must be matched by place
  // and not by position in the list.
  const std::vector<qrcli::TExpectedSymbol> expected = {{"ab", 0, 2, 5, {}}, {"cd", 1, 2, 5, {}}};
  const std::vector<qrread::TReadSymbol> good = {{"cd", 1, 2, "5", "cd", false, "L"},
                                                 {"ab", 0, 2, "5", "ab", false, "L"}};
  EXPECT_EQ(qrcli::CompareSymbols(expected, good), "");
  const std::vector<qrread::TReadSymbol> wrongBytes = {{"ab", 0, 2, "5", "ab", false, "L"},
                                                       {"cx", 1, 2, "5", "cx", false, "L"}};
  EXPECT_EQ(qrcli::CompareSymbols(expected, wrongBytes), "piece 2 of 2 was not read back as made");
  // Both texts are there but have changed places, which a comparison of the bytes alone, without
  // regard to place, would miss.
  const std::vector<qrread::TReadSymbol> swapped = {{"ab", 1, 2, "5", "ab", false, "L"},
                                                    {"cd", 0, 2, "5", "cd", false, "L"}};
  EXPECT_NE(qrcli::CompareSymbols(expected, swapped), "");
  const std::vector<qrread::TReadSymbol> parity = {{"ab", 0, 2, "4", "ab", false, "L"},
                                                   {"cd", 1, 2, "5", "cd", false, "L"}};
  EXPECT_NE(qrcli::CompareSymbols(expected, parity), "");
  // The expected pieces are all found, and a symbol of no series, marked by -1, is left over. It
  // must be reported although nothing is missing.
  std::vector<qrread::TReadSymbol> extra = good;
  extra.push_back({"zz", -1, -1, "", "zz", false, "L"});
  EXPECT_EQ(qrcli::CompareSymbols(expected, extra), "1 symbol(s) read back that were not made");
}

// Text marked UTF-8 must come back as that text, through an ECI header: the
// same bytes read without one, or decoded otherwise, differ.
TEST(Check, ComparisonOfTextNamedByTheEci) {
  // The last field is the text the symbol must decode to. It was left empty in the test above,
  // where the symbols read have no ECI.
  const std::vector<qrcli::TExpectedSymbol> expected = {{"caf\xc3\xa9", -1, -1, -1, "caf\xc3\xa9"}};
  const std::vector<qrread::TReadSymbol> read = {
      {"caf\xc3\xa9", -1, -1, "", "caf\xc3\xa9", true, "L"}};
  EXPECT_EQ(qrcli::CompareSymbols(expected, read), "");
  const std::vector<qrread::TReadSymbol> unmarked = {
      {"caf\xc3\xa9", -1, -1, "", "caf\xc3\xa9", false, "L"}};
  EXPECT_NE(qrcli::CompareSymbols(expected, unmarked), "");
  // This is what a reader taking the bytes for Latin-1 would give: 0xC3 becomes U+00C3, in UTF-8
  // C3 83, and 0xA9 becomes U+00A9, in UTF-8 C2 A9. The raw bytes still match, so the text itself
  // has to be compared.
  const std::vector<qrread::TReadSymbol> otherText = {
      {"caf\xc3\xa9", -1, -1, "", "caf\xc3\x83\xc2\xa9", true, "L"}};
  EXPECT_NE(qrcli::CompareSymbols(expected, otherText), "");
}

// ---- transparent PNG ----------------------------------------------------------------

struct TRgbaImage {
  // Width and Height stay 0 when reading fails, which is how a caller can tell.
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  // Four bytes a pixel, rows without padding: in a picture 100 wide, (16, 16) starts at (16 * 100
  // + 16) * 4 = 6464. There is no range check, so x and y must lie inside the picture.
  const std::uint8_t* At(int x, int y) const {
    return &Pixels[(std::size_t(y) * std::size_t(Width) + std::size_t(x)) * 4];
  }
};

TRgbaImage ReadRgba(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TRgbaImage out;
  if (!png_image_begin_read_from_file(&image, file.c_str()))
    return out;
  // Has to come after the header is read and before the size is asked for: PNG_IMAGE_SIZE works
  // from the width, height and format. libpng then converts whatever the file holds to 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  out.Pixels.resize(PNG_IMAGE_SIZE(image));
  // The row stride 0 means rows packed as At() expects. No background colour is passed, as the
  // alpha is kept.
  if (!png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr))
    return {};
  out.Width = int(image.width);
  out.Height = int(image.height);
  return out;
}

TEST(TransparentPng, BackgroundHasAlphaZeroAndTheSymbolReadsOverALightColour) {
  TTempDir dir;
  const auto file = dir / "t.png";
  const TRun run = RunInProcess(
      {"-o", file.string(), "--transparent", "--pxmag", "4", "--color", "203040", "Over paper"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const TRgbaImage rgba = ReadRgba(file);
  ASSERT_GT(rgba.Width, 0);
  EXPECT_EQ(rgba.At(0, 0)[3], 0) << "the quiet zone is background";
  EXPECT_EQ(rgba.At(rgba.Width - 1, rgba.Height - 1)[3], 0);
  // The top-left finder's outer ring starts after the 4-module quiet zone.
  const std::uint8_t* dark = rgba.At(16, 16);
  // The quiet zone is 4 modules of 4 pixels, so the symbol starts at pixel 16. Its colour is
  // 203040 taken byte by byte, fully opaque.
  EXPECT_EQ((std::array<int, 4>{dark[0], dark[1], dark[2], dark[3]}),
            (std::array<int, 4>{0x20, 0x30, 0x40, 255}));
  const std::uint8_t* light = rgba.At(16 + 4, 16 + 4); // inside the ring: a light module
  EXPECT_EQ(light[3], 0);

  // Laid over light yellow, as on coloured paper.
  const int paper[3] = {0xFF, 0xF4, 0xC0};
  // Each channel is mixed by alpha and the three are averaged to grey. Where alpha is 0 the paper
  // shows: (255 + 244 + 192) / 3 = 230. A dark module gives (32 + 48 + 64) / 3 = 48, far enough
  // below for the decoder.
  TGreyImage over{rgba.Width, rgba.Height, {}};
  for (int y = 0; y < rgba.Height; ++y) {
    for (int x = 0; x < rgba.Width; ++x) {
      const std::uint8_t* p = rgba.At(x, y);
      int sum = 0;
      for (int i = 0; i < 3; ++i)
        sum += (p[i] * p[3] + paper[i] * (255 - p[3])) / 255;
      over.Pixels.push_back(std::uint8_t(sum / 3));
    }
  }
  const std::vector<TDecoded> read = DecodeAll(over);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Bytes, "Over paper");

  // BMP keeps an opaque white background.
  const auto bmp = dir / "t.bmp";
  ASSERT_EQ(RunInProcess({"-o", bmp.string(), "--transparent", "Over paper"}).Exit, 0);
  EXPECT_EQ(LoadPicture(bmp).At(0, 0), 255);
}

// ---- netpbm -------------------------------------------------------------------------

TEST(NetpbmOutput, SamePixelsAsThePbmTextReadByNetpbmAndImageMagick) {
  TTempDir dir;
  const auto file = dir / "s.pbm";
  // Both runs share these arguments, so the file and the text must show the same pixels.
  const std::vector<std::string> common = {"--count", "2", "--pxmag", "2", "netpbm pixels"};
  std::vector<std::string> toFile = {"-o", file.string()};
  toFile.insert(toFile.end(), common.begin(), common.end());
  std::vector<std::string> toText = {"--pbm"};
  toText.insert(toText.end(), common.begin(), common.end());
  ASSERT_EQ(RunInProcess(toFile).Exit, 0);
  const TRun text = RunInProcess(toText);
  ASSERT_EQ(text.Exit, 0);
  EXPECT_EQ(text.Out.substr(0, 3), "P1\n") << "--pbm keeps its text";

  const qrtest::TCommandOutput pnmfile =
      qrtest::CommandOutput("pnmfile -allimages " + file.string());
  const std::string& info = pnmfile.Out;
  EXPECT_TRUE(pnmfile.Ok);
  // Version 1 with its quiet zone is 21 + 8 = 29 modules, at 2 pixels each 58. pnmfile counts
  // images from 0, so "Image 1" is the second symbol.
  EXPECT_NE(info.find("PBM raw, 58 by 58"), std::string::npos) << info;
  EXPECT_NE(info.find("Image 1"), std::string::npos) << info;
  const qrtest::TCommandOutput identify =
      qrtest::CommandOutput("identify " + file.string() + " 2>&1");
  const std::string& magick = identify.Out;
  EXPECT_TRUE(identify.Ok) << magick;
  // identify prints one line per image; with 2>&1 a warning would add a line and fail the count.
  EXPECT_EQ(Lines(magick).size(), 2u) << magick;

  // Every pixel of both symbols: the text's tokens against netpbm's plain form.
  auto digits = [](const std::string& s) {
    std::string d;
    for (char ch : s)
      if (ch == '0' || ch == '1')
        d += ch;
    return d;
  };
  std::string textPixels;
  for (const std::string& line : Lines(text.Out)) {
    // Pixel rows of the --pbm text start with a space, which leaves out the P1 and size lines,
    // whose digits would otherwise be counted as pixels.
    if (line.starts_with(" "))
      textPixels += digits(line);
  }
  std::string filePixels;
  for (const std::string& line :
       Lines(qrtest::CommandOutput("pnmtopnm -plain " + file.string()).Out)) {
    // In netpbm's plain form the pixels stand without spaces, so a line with a space is the size
    // line, and one starting with P is the format mark.
    if (!line.empty() && line[0] != 'P' && line.find(' ') == std::string::npos)
      filePixels += digits(line);
  }
  // Two pictures of 58 * 58 make 6728 pixels. This keeps the comparison below from passing on two
  // empty strings.
  EXPECT_EQ(filePixels.size(), 2u * 58 * 58);
  EXPECT_EQ(filePixels, textPixels);
}

} // namespace
} // namespace qrclitest
