// qrmaker-cli --symbol micro and rmqr: every output format drawn with the
// 2-module quiet zone and read back, --batch, and the command lines refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "bmp_file.h"
#include "grey_picture.h"
#include "shell_command.h"
#include "temp_dir.h"
#include "vector_readers.h"
#include "zxing_reader.h"

namespace {

// RunCli brace-initialises both fields in this order, so Exit must stay first; the -1 stands only
// in a result that was never filled.
struct TRunResult {
  int Exit = -1;
  std::string Output; // standard output and error together
};

// Runs the program through a shell with the arguments pasted in as they stand, so callers do their
// own quoting and may even use $(...). Error output is merged in, because the tests look for
// refusals in the same string; the echo then adds the exit status as a last line such as #2.
TRunResult RunCli(const std::string& arguments) {
  const std::string out =
      qrtest::CommandOutput(std::string(QRMAKER_CLI_PATH) + " " + arguments + " 2>&1; echo \"#$?\"")
          .Out;
  // Searching from the end finds the echo's mark even if the program printed a # itself. With oops
  // on one line and #2 on the next, stoi reads 2 and stops at the newline, and Output keeps the
  // first line.
  const std::size_t mark = out.rfind('#');
  return {std::stoi(out.substr(mark + 1)), out.substr(0, mark)};
}

qrtest::TGreyImage Grey(const qrread::TGreyPicture& p) {
  return {p.Width, p.Height, p.Pixels};
}

// The picture in the file as grey, through the program Debian users would
// open it with.
qrtest::TGreyImage Rasterise(const std::string& path, const std::string& extension) {
  if (extension == ".png")
    return qrtest::GreyOfPngFile(path);
  if (extension == ".bmp")
    return Grey(qrread::GreyOf(*qr::ReadBmpFile(path)));
  // The PNG lands beside the input, m.pdf becoming m.pdf.png. pdftoppm appends .png itself, so it
  // gets the bare path as its output root while the other converters get the full name. A
  // converter that fails is recorded with EXPECT, since gtest's ASSERT macros return without a
  // value and do not compile in a function that returns one.
  const std::string png = path + ".png";
  if (extension == ".pbm")
    EXPECT_EQ(qrtest::RunCommand("pnmtopng " + path + " > " + png + " 2>/dev/null"), 0);
  else if (extension == ".pdf")
    EXPECT_EQ(qrtest::RunCommand("pdftoppm -r 300 -png -singlefile " + path + " " + path), 0);
  else if (extension == ".eps")
    EXPECT_EQ(
        qrtest::RunCommand("gs -q -dSAFER -dEPSCrop -sDEVICE=png16m -r300 -o " + png + " " + path),
        0);
  else
    return qrtest::RasteriseWithReader(path);
  return qrtest::GreyOfPngFile(png);
}

TEST(CompactCli, EveryOutputFormatOfAMicroSymbolReadsBack) {
  qrtest::TTempDir dir;
  for (const char* extension : {".png", ".bmp", ".pbm", ".svg", ".emf", ".wmf", ".pdf", ".eps"}) {
    const std::string path = (dir / (std::string("m") + extension)).string();
    // The single quotes keep the text one shell argument; without them the space would split it in
    // two.
    const TRunResult run = RunCli("--symbol micro -l M --pxmag 4 -o " + path + " 'MICRO 42'");
    ASSERT_EQ(run.Exit, 0) << extension << ": " << run.Output;
    const qrtest::TDecoded d = qrtest::DecodeGrey(Rasterise(path, extension), false, true);
    EXPECT_TRUE(d.Valid) << extension << ": " << d.Error;
    EXPECT_EQ(d.Bytes, "MICRO 42") << extension;
  }
}

// Bitmaps are the symbol and 2 light modules round it, at --pxmag pixels a module.
TEST(CompactCli, BitmapsHoldTheSymbolAndItsQuietZone) {
  qrtest::TTempDir dir;
  const struct {
    const char* Arguments;
    // Width comes first here, though rMQR names put the height first: R7x43 is 43 + 4 = 47 wide
    // and 7 + 4 = 11 high. M1 is 11 modules square, so 15 with both margins.
    int Width, Height; // modules with the quiet zone
  } cases[] = {
      {"--symbol micro -v M1 12345", 15, 15}, {"--symbol micro -v M4 -l Q 1", 21, 21},
      {"--symbol rmqr -v R7x43 1", 47, 11},   {"--symbol rmqr --rmqr-height 17 -l H 1", 47, 21},
      {"--symbol rmqr -v R11x27 1", 31, 15},
  };
  for (const auto& c : cases) {
    for (const int px : {1, 3}) {
      const std::string path = (dir / "s.png").string();
      ASSERT_EQ(RunCli("--pxmag " + std::to_string(px) + " -o " + path + " " + c.Arguments).Exit, 0)
          << c.Arguments;
      const qrtest::TGreyImage grey = qrtest::GreyOfPngFile(path);
      EXPECT_EQ(grey.Width, c.Width * px) << c.Arguments;
      EXPECT_EQ(grey.Height, c.Height * px) << c.Arguments;
      // The two outer module rings are light all round.
      for (int x = 0; x < grey.Width; ++x) {
        // These are the first and last pixel rows of the top and bottom margins. For M1 at 3
        // pixels a module the picture is 45 high, so they are rows 0, 5, 44 and 39.
        for (const int y : {0, 2 * px - 1, grey.Height - 1, grey.Height - 2 * px}) {
          ASSERT_EQ(grey.Pixels[std::size_t(y * grey.Width + x)], 255)
              << c.Arguments << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(CompactCli, BatchLinesMakeSmallSymbols) {
  qrtest::TTempDir dir;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before RunCli reads it. The three lines are digits, capitals and small letters, whose
  // densest modes are numeric, alphanumeric and byte in turn.
  std::ofstream(dir / "lines") << "123\nABC\nabc\n";
  const TRunResult run = RunCli("--symbol micro --batch " + (dir / "lines").string() + " -o " +
                                (dir / "label-{n}.png").string() + " --pxmag 3 --check");
  ASSERT_EQ(run.Exit, 0) << run.Output;
  const char* const texts[] = {"123", "ABC", "abc"};
  // {n} in the output pattern counts lines from 1, hence the n - 1 into texts.
  for (int n = 1; n <= 3; ++n) {
    const qrtest::TDecoded d = qrtest::DecodeGrey(
        qrtest::GreyOfPngFile((dir / ("label-" + std::to_string(n) + ".png")).string()), false,
        true);
    EXPECT_EQ(d.Bytes, texts[n - 1]) << "line " << n;
  }
}

// A picture the reader cannot make out (light modules on dark, which draws
// with a warning) fails the check with status 3 once the file is written;
// one too pale for any reader (pale grey on white) is refused first.
TEST(CompactCli, CheckFailsWhenThePictureDoesNotRead) {
  qrtest::TTempDir dir;
  const std::string path = (dir / "pale.png").string();
  const TRunResult inverted =
      RunCli("--symbol micro --color FFFFFF --back 000000 -o " + path + " --check 12345");
  EXPECT_EQ(inverted.Exit, 3);
  EXPECT_NE(inverted.Output.find("check failed: the symbol was not read back"), std::string::npos)
      << inverted.Output;
  const TRunResult pale = RunCli("--symbol micro --color F0F0F0 -o " + path + " --check 12345");
  EXPECT_EQ(pale.Exit, 2);
  EXPECT_NE(pale.Output.find("--color F0F0F0 on the default white ground has a symbol contrast"),
            std::string::npos)
      << pale.Output;
  // A dark grey on the same ground passes, so it is the low contrast that refuses F0F0F0 and not
  // the use of --color.
  EXPECT_EQ(RunCli("--symbol micro --color 202020 -o " + path + " --check 12345").Exit, 0);
}

// With a picture the block ends with its size on paper, as Model 2's does:
// a bitmap's module is whole pixels at --dpi, a vector file's exact.
TEST(CompactCli, InfoNamesTheSymbologyAndThePrintSize) {
  const struct {
    const char* Arguments;
    const char* File;
    // Width and Height leave out the quiet zone and PictureMm includes it. At 300 dpi 0.5 mm is
    // 5.9 pixels, drawn as 6, which is 6 * 25.4 / 300 = 0.508 mm, and the 15 modules across make
    // 7.62; the PDF keeps 15 * 0.5 = 7.5.
    const char* Info;
  } cases[] = {
      {"--symbol rmqr --rmqr-height 7 --pxmag 1 'LOT 2026-12-16 A'", "r.png",
       "Symbol=rmqr\nVersion=R7x59\nEclevel=M\nMasktypeR=0\nLen=16\nCharset=sjis\n"
       "Width=59\nHeight=7\nModuleMm=0.265\nPictureMm=16.67x2.91\n"},
      {"--symbol micro --dpi 300 --module-mm 0.5 12345", "m.png",
       "Symbol=micro\nVersion=M1\nEclevel=detection\nMasktypeR=2\nLen=5\nCharset=sjis\n"
       "Width=11\nHeight=11\nModuleMm=0.508\nPictureMm=7.62x7.62\n"},
      {"--symbol micro --dpi 300 --module-mm 0.5 12345", "m.pdf",
       "Symbol=micro\nVersion=M1\nEclevel=detection\nMasktypeR=2\nLen=5\nCharset=sjis\n"
       "Width=11\nHeight=11\nModuleMm=0.5\nPictureMm=7.5x7.5\n"},
      // The modules as netpbm images have no size on paper.
      {"--symbol micro 12345", "m.pbm",
       "Symbol=micro\nVersion=M1\nEclevel=detection\nMasktypeR=2\nLen=5\nCharset=sjis\n"
       "Width=11\nHeight=11\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Arguments) + " " + c.File);
    qrtest::TTempDir dir;
    // The whole output must match, standard error included, so an extra warning or a reordered
    // field fails the row.
    EXPECT_EQ(RunCli(std::string(c.Arguments) + " --info -o " + (dir / c.File).string()).Output,
              c.Info);
  }
}

TEST(CompactCli, CommandLinesRefused) {
  const struct {
    const char* Arguments;
    // Status 2 marks options refused in themselves or in combination, 1 data that the chosen size
    // or symbology cannot write.
    int Exit;
    const char* Message;
  } cases[] = {
      {"--symbol micro -l H x", 2, "Micro QR has levels L, M and Q, not H"},
      {"--symbol rmqr -l Q x", 2, "rMQR has levels M and H, not Q"},
      {"--symbol micro -v 3 x", 2, "--symbol micro takes -v M1 to M4, not a number"},
      {"--symbol micro -v R7x43 x", 2, "--symbol micro takes -v M1 to M4, not 'R7x43'"},
      {"--symbol rmqr -v R7x27 x", 2, "--symbol rmqr takes -v R7x43 to R17x139, not 'R7x27'"},
      {"-v M2 x", 2, "-v M2 is a size of --symbol micro"},
      {"-v r9x59 x", 2, "-v r9x59 is a size of --symbol rmqr"},
      {"--rmqr-height 9 x", 2, "--rmqr-height is for --symbol rmqr"},
      {"--symbol micro --rmqr-height 9 x", 2, "--rmqr-height is for --symbol rmqr"},
      {"--symbol rmqr --rmqr-height 8 x", 2, "rMQR heights are 7, 9, 11, 13, 15 and 17, not 8"},
      {"--symbol rmqr -v R7x43 --rmqr-height 9 x", 2, "-v R7x43 is not 9 modules high"},
      {"--symbol micro --masktype 4 x", 2, "Micro QR has masks 0 to 3"},
      {"--symbol rmqr --masktype 0 x", 2, "rMQR has one mask: --masktype auto"},
      {"--symbol micro --count 2 x", 2, "--count is for --symbol qr, not --symbol micro"},
      {"--symbol rmqr --comment-down hi x", 2, "comments is for --symbol qr, not --symbol rmqr"},
      {"--symbol rmqr --check x", 2,
       "--check reads Micro QR only: the installed zxing-cpp reads no rMQR"},
      {"--symbol micro -v M1 ABC", 1,
       "the data does not fit M1, or a mode the size lacks is needed"},
      {"--symbol micro 'Grüße'", 1,
       "Micro QR has no ECI header to mark UTF-8: give text that Shift_JIS writes and readers "
       "decode as typed"},
      {"--symbol micro '①'", 1, "no Windows-only character such as ①), or --symbol rmqr"},
      {"--symbol rmqr --rmqr-height 7 -l H \"$(printf '%0100d' 1)\"", 1,
       "the data does not fit any rMQR symbol 7 modules high at level H"},
  };
  for (const auto& c : cases) {
    // The shell expands the row first: the printf one arrives as 100 digits, 99 zeros and a 1.
    const TRunResult run = RunCli(c.Arguments);
    EXPECT_EQ(run.Exit, c.Exit) << c.Arguments;
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << c.Arguments << ": " << run.Output;
  }
}

} // namespace
