// -o FILE.emf|.wmf|.svg: files opened by the Debian readers and decoded,
// the options vector pictures refuse, and files that are kept on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli_test_support.h"
#include "vector_readers.h"

namespace qrclitest {
namespace {

// The names differ only in the extension, which selects the format. Tests that loop over them use
// a new directory for each name.
const char* const VectorNames[] = {"sheet.emf", "sheet.wmf", "sheet.svg"};

// The picture the file's reader shows, as the cli tests' grey image.
TGreyImage Shown(const std::filesystem::path& file) {
  // The reader helper has a TGreyImage of its own in another namespace, so the fields are handed
  // over one by one: width, height, pixels.
  const qrtest::TGreyImage shown = qrtest::RasteriseWithReader(file.string());
  return {shown.Width, shown.Height, shown.Pixels};
}

TEST(VectorOutput, EachFormatOpensInItsReaderAndScansWithItsComment) {
  for (const char* name : VectorNames) {
    SCOPED_TRACE(name);
    TTempDir dir;
    const std::string path = (dir / name).string();
    const TRun run = RunInProcess(
        {"-o", path, "--pxmag", "3", "-l", "M", "--comment-down", "Invoice 42", "vector test"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::vector<TDecoded> symbols = DecodeAll(Shown(path));
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Bytes, "vector test");
    EXPECT_EQ(symbols[0].EcLevel, "M");
    // Scanning proves only the symbol. The comment is therefore looked for as text, in the SVG
    // form of the file.
    EXPECT_TRUE(qrtest::SvgHasText(FileContents(qrtest::ReaderSvgPath(path)), "Invoice 42"));
  }
}

// Shift_JIS has one code for each of these pairs (0x8160 is WAVE DASH and
// FULLWIDTH TILDE; 0x817C MINUS SIGN and FULLWIDTH HYPHEN-MINUS); the
// comments the picture was drawn with stay the characters given, also with
// both of a pair in one picture and a numbered comment around the text.
TEST(VectorOutput, CommentsKeepTheCharactersGivenWhereShiftJisHasOneCodeForTwo) {
  struct TCase {
    std::vector<std::string> Args;
    std::vector<std::string> Texts;
  };
  const TCase cases[] = {
      {{"--comment-up", "10〜20"}, {"10〜20"}},
      {{"--comment-up", "10～20"}, {"10～20"}},
      {{"--comment-up", "〜 and ～ −5", "--comment-down", "〜"}, {"〜 and ～ −5", "〜"}},
      {{"--comment-down", "〜", "--count", "2", "--numbering", "tail"}, {"〜"}},
  };
  for (const char* name : {"sheet.svg", "sheet.emf"}) {
    for (const TCase& c : cases) {
      // Args[1] is the text of the first comment, which names the failing case together with the
      // file.
      SCOPED_TRACE(std::string(name) + " " + c.Args[1]);
      TTempDir dir;
      const std::string path = (dir / name).string();
      std::vector<std::string> args = c.Args;
      // Appended after the case's own options, so that the data comes last.
      args.insert(args.end(), {"-o", path, "some data"});
      const TRun run = RunInProcess(args);
      ASSERT_EQ(run.Exit, 0) << run.Err;
      const std::string svg = FileContents(qrtest::ReaderSvgPath(path));
      for (const std::string& text : c.Texts)
        EXPECT_TRUE(qrtest::SvgHasText(svg, text)) << text;
    }
  }
}

TEST(VectorOutput, ASeriesIsOneFileWithEverySymbol) {
  for (const char* name : VectorNames) {
    SCOPED_TRACE(name);
    TTempDir dir;
    const std::string path = (dir / name).string();
    const TRun run = RunInProcess({"-o", path, "--count", "3", "--pxmag", "3", "--space-right",
                                   "12", "split over three symbols"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    std::vector<TDecoded> symbols = DecodeAll(Shown(path));
    ASSERT_EQ(symbols.size(), 3u);
    // The order in which the decoder finds symbols is not relied on. Sorting by sequence index
    // first means the joined bytes match only if each piece carries its right place in the series.
    std::ranges::sort(symbols, {}, &TDecoded::SequenceIndex);
    EXPECT_EQ(symbols[0].Bytes + symbols[1].Bytes + symbols[2].Bytes, "split over three symbols");
  }
}

TEST(VectorOutput, TurningAndMirroringAreRefusedWithTheReason) {
  struct TCase {
    std::vector<std::string> Args;
    int Exit;
  };
  // The .EMF case shows that capital letters in the extension do not get round the refusal, and
  // angle 0 that it is the turn and not the option that is refused.
  const TCase cases[] = {
      {{"--angle", "90", "-o", "x.svg", "a"}, 2},
      {{"--angle", "270", "-o", "x.EMF", "a"}, 2},
      {{"--reverse", "-o", "x.wmf", "a"}, 2},
      {{"--angle", "0", "-o", "x.svg", "a"}, 0}, // no turn at all
  };
  for (const TCase& c : cases) {
    TTempDir dir;
    std::vector<std::string> args = c.Args;
    // Finds -o and replaces the word after it, so x.svg becomes a path in the temporary directory
    // and the accepted case leaves nothing in the working directory. Every case must therefore
    // contain -o followed by a name.
    auto output = std::ranges::find(args, std::string("-o"));
    output[1] = (dir / output[1]).string();
    const TRun run = RunInProcess(args);
    EXPECT_EQ(run.Exit, c.Exit) << c.Args[0] << ' ' << run.Err;
    if (c.Exit == 2) {
      EXPECT_NE(run.Err.find("vector pictures are never turned or mirrored"), std::string::npos)
          << run.Err;
    }
  }
  const TRun wrongName = RunInProcess({"-o", "x.jpg", "a"});
  EXPECT_EQ(wrongName.Exit, 2);
  EXPECT_NE(wrongName.Err.find(".bmp, .png, .pbm, .emf, .wmf, .svg, .pdf or .eps"),
            std::string::npos)
      << wrongName.Err;
}

TEST(VectorOutput, TransparentLeavesTheBackgroundOut) {
  TTempDir dir;
  // Both passes write the same file, so the second check also needs the first picture to have been
  // replaced.
  for (const bool transparent : {false, true}) {
    const std::string path = (dir / "back.svg").string();
    std::vector<std::string> args = {"-o", path, "--back", "FFFF00", "yellow"};
    if (transparent)
      args.insert(args.begin(), "--transparent");
    ASSERT_EQ(RunInProcess(args).Exit, 0);
    const std::string svg = FileContents(path);
    // FFFF00 appears in the file in its short form #ff0. Comparing with !transparent demands the
    // colour in the first pass and its absence in the second.
    EXPECT_EQ(svg.find("\"#ff0\"") != std::string::npos, !transparent) << svg;
  }
}

TEST(VectorOutput, AWindowsMetafileTooLargeIsRefusedAndTheOldFileStays) {
  TTempDir dir;
  const std::string path = (dir / "big.wmf").string();
  { std::ofstream(path) << "old"; }
  // 18 symbols of version 40 at 10 pixels a module side by side: 33300 pixels.
  const TRun run = RunInProcess({"-o", path, "-v", "40", "--count", "18", "--column", "18",
                                 "--pxmag", "10", "eighteen bytes!!!!"});
  // A version 40 symbol has 177 modules a side, 185 with a quiet zone of 4 on both sides, so 18 *
  // 185 * 10 = 33300 exceeds the 32767 the message must name. The text has one byte for each of
  // the 18 symbols.
  EXPECT_EQ(run.Exit, 2);
  EXPECT_NE(run.Err.find("32767"), std::string::npos) << run.Err;
  EXPECT_EQ(FileContents(path), "old");
}

TEST(VectorOutput, HelpNamesTheVectorFormatsAndTheWatch) {
  const TRun run = RunInProcess({"--help"});
  for (const char* text : {".emf, .wmf, .svg, .pdf or .eps", "--watch-clipboard"})
    EXPECT_NE(run.Out.find(text), std::string::npos) << text;
}

} // namespace
} // namespace qrclitest
