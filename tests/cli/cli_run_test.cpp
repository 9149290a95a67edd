// Whole runs in-process: exit status, messages, and symbols read back with zxing-cpp.
#include <gtest/gtest.h>

#include <fstream>

#include "cli_test_support.h"
#include "pbm_symbols.h"

namespace qrclitest {
namespace {

// The symbols of a --pbm run, one module per cell.
std::vector<qrcli::TModuleGrid> PbmSymbols(const TRun& run, int pxmag = 1) {
  // pxmag must equal the --pxmag of the run, since the reader needs it to bring each block of
  // pixels back to one cell.
  return qrcli::SymbolsFromPbm(Lines(run.Out), pxmag);
}

// Fixes version and level so that the size is known: a version 1 symbol has 21 modules a side, and
// a quiet zone of 4 on both sides makes 29. Decoding then shows that the rows hold the right data,
// not just the right number of cells.
TEST(CliRun, PbmOfAKnownInput) {
  const TRun run = RunInProcess({"01234567", "-v", "1", "-l", "M", "--pbm"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  // An ASSERT, because the lines below index into the vector and must not run when it is too
  // short.
  ASSERT_EQ(lines.size(), 3u + 2u + 29u);
  EXPECT_EQ(lines[0], "P1");
  EXPECT_EQ(lines[1], "Single Mode (Count = 1)");
  EXPECT_EQ(lines[2], "29 29");
  const TDecoded d = DecodeGrid(PbmSymbols(run).at(0));
  EXPECT_TRUE(d.Valid);
  EXPECT_EQ(d.Bytes, "01234567");
  EXPECT_EQ(d.EcLevel, "M");
}

TEST(CliRun, PxmagScalesThePbmButNotTheSymbol) {
  const TRun one = RunInProcess({"01234567", "--pbm"});
  const TRun two = RunInProcess({"01234567", "--pbm", "--pxmag", "2"});
  ASSERT_EQ(two.Exit, 0) << two.Err;
  // 29 cells at 2 pixels each give 58. Reduced to one cell per module, both runs must then match
  // exactly.
  EXPECT_EQ(Lines(two.Out).at(2), "58 58");
  EXPECT_EQ(PbmSymbols(two, 2), PbmSymbols(one, 1));
}

// Version, level and mask are all given, so the expected text does not depend on what the program
// would choose. EmodeR=0 is numeric mode, which suits eight digits, and 34 is the number of digits
// that 1-M can hold.
TEST(CliRun, InfoLinesOnStandardError) {
  const TRun run =
      RunInProcess({"01234567", "-v", "1", "-l", "M", "--masktype", "3", "--info", "--pbm"});
  ASSERT_EQ(run.Exit, 0);
  EXPECT_EQ(run.Err,
            "Symbol=qr\nVersion=1\nEclevel=M\nEmodeR=0\nSegmentation=optimal\nMasktypeR=3\n"
            "Mode=single\nCount=1\nParity=0\nLen=8\nCharset=sjis\n"
            "Capacity=34\nSymbolDisped=true\n");
}

// No --mode is given: a count above 1 turns the run into a connect series, and the info must show
// that adjusted mode.
TEST(CliRun, InfoOfASeriesGivesTheAdjustedModeAndCount) {
  const std::string data = "ABCDEFGHI";
  const TRun run = RunInProcess({data, "--count", "3", "--info", "--pbm"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  int parity = 0;
  // Parity is the XOR of the bytes of the whole data, not of one piece; for "ABCDEFGHI" it is 65.
  // The cast keeps a byte above 0x7F from becoming negative where char is signed.
  for (char c : data)
    parity ^= static_cast<unsigned char>(c);
  EXPECT_EQ(InfoValue(run, "Mode"), "connect");
  EXPECT_EQ(InfoValue(run, "Count"), "3");
  EXPECT_EQ(InfoValue(run, "Parity"), std::to_string(parity));
  EXPECT_EQ(InfoValue(run, "Len"), "9");
  EXPECT_EQ(InfoValue(run, "EmodeR"), "1");    // the last piece, "GHI", is alphanumeric
  EXPECT_EQ(InfoValue(run, "Capacity"), "75"); // 25 alphanumeric characters per 1-L symbol, times 3
  EXPECT_EQ(InfoValue(run, "SymbolDisped"), "true");
}

// One run and its expected end. Status 1 means that the data cannot be put into the requested
// symbol; status 2 means that the input could not be read or converted.
struct TExitCase {
  std::vector<std::string> Args;
  int Exit;
  std::string Err; // the whole of standard error
};

TEST(CliRun, ExitStatusAndMessage) {
  const std::string digits18 = "012345678901234567";
  const std::string tenDigits = "0123456789";
  const std::string tenLetters = "abcdefghij";
  // Short runs of digits, capitals and small letters, which the rule joins.
  const std::string shortRuns = "1234xABC1234AB123xab123ab1234AB";
  // For piece 2 of the series, ten letters in byte mode take 4 + 8 + 80 = 92 bits, more than the
  // 52 left in 1-H. Byte positions count from 1 within the piece: "111A22333" splits into 111, A22
  // and 333, so the A is byte 1 of piece 2. They refer to the Shift_JIS form, where the a of "漢字a"
  // is byte 5. Conversion errors count characters instead, so the euro sign in "ab€" is at
  // position 3.
  const TExitCase cases[] = {
      {{"hello"}, 0, ""},
      {{""}, 0, ""},
      {{"-v", "1", "-l", "H", digits18},
       1,
       "qrmaker-cli: piece 1 of 1 does not fit version 1-H (18 bytes); fits 2-H, or 1-Q\n"},
      // Piece 2 is bytes (the connect header leaves 52 bits in 1-H), pieces 1 and 3 are digits.
      {{"-v", "1", "-l", "H", "--count", "3", tenDigits + tenLetters + tenDigits},
       1,
       "qrmaker-cli: piece 2 of 3 does not fit version 1-H (10 bytes); fits 2-H, or 1-M\n"},
      // 2-L holds these 31 bytes with the fewest bits, not as the rule divides them.
      {{"-v", "2", "--emode", "auto", shortRuns},
       1,
       "qrmaker-cli: piece 1 of 1 does not fit version 2-L (31 bytes); fits 3-L, or 2-L with "
       "--emode optimal\n"},
      {{"-v", "2", "--emode", "kanji",
        "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"},
       1,
       "qrmaker-cli: piece 1 of 1 does not fit version 2-L (80 bytes); fits 4-L\n"},
      {{"-l", "H", std::string(2500, 'x')},
       1,
       "qrmaker-cli: piece 1 of 1 does not fit even version 40-H (2500 bytes); fits 40-L\n"},
      {{std::string(7090, '7')},
       1,
       "qrmaker-cli: piece 1 of 1 does not fit even version 40-L (7090 bytes); the data needs "
       "more than one symbol (--count)\n"},
      {{"--emode", "numeric", "12A4"},
       1,
       "qrmaker-cli: piece 1 of 1 cannot be written in numeric mode (byte 3 of the piece is 0x41 "
       "'A')\n"},
      {{"--emode", "numeric", "--count", "3", "111A22333"},
       1,
       "qrmaker-cli: piece 2 of 3 cannot be written in numeric mode (byte 1 of the piece is 0x41 "
       "'A')\n"},
      {{"--emode", "alnum", "-v", "2", "AB-cd"},
       1,
       "qrmaker-cli: piece 1 of 1 cannot be written in alphanumeric mode (byte 4 of the piece is "
       "0x63 'c')\n"},
      {{"--emode", "kanji", "漢字a"},
       1,
       "qrmaker-cli: piece 1 of 1 cannot be written in Kanji mode (byte 5 of the piece is 0x61 "
       "'a')\n"},
      {{"--charset", "sjis", "😀"},
       2,
       "qrmaker-cli: TEXT: character U+1F600 (😀) at position 1 has no Shift_JIS form\n"},
      {{"--charset", "sjis", "ab€"},
       2,
       "qrmaker-cli: TEXT: character U+20AC (€) at position 3 has no Shift_JIS form\n"},
      {{"a\xff"}, 2, "qrmaker-cli: TEXT: invalid UTF-8 byte 0xFF at position 2\n"},
      {{"--comment-up", "x€", "x"},
       2,
       "qrmaker-cli: --comment-up: character U+20AC (€) at position 2 has no Shift_JIS form\n"},
      {{"-i", "/nonexistent-dir/data"},
       2,
       "qrmaker-cli: cannot read /nonexistent-dir/data: No such file or directory\n"},
      {{"-i", "/"}, 2, "qrmaker-cli: cannot read /: Is a directory\n"},
  };
  for (const TExitCase& c : cases) {
    // The last argument is enough to tell the cases apart, and it is cut because some texts are
    // thousands of characters long.
    SCOPED_TRACE(c.Args.back().substr(0, 40));
    const TRun run = RunInProcess(c.Args);
    EXPECT_EQ(run.Exit, c.Exit);
    EXPECT_EQ(run.Err, c.Err);
    // A failed run must not leave part of a drawing on standard output. Successful runs do draw
    // there, and other tests read those symbols.
    if (c.Exit != 0) {
      EXPECT_EQ(run.Out, "");
    }
  }
}

struct TVersionCase {
  std::string Data;
  std::string Level;
  int Version; // the smallest that holds Data, from the capacity table
};

TEST(CliRun, ChoosesTheSmallestVersionThatHoldsTheData) {
  // Lengths come in pairs around a limit: 17 digits still fit 1-H, while 18 must move to version
  // 2.
  const TVersionCase cases[] = {
      {std::string(17, '1'), "H", 1}, // numeric capacity of 1-H: 17
      {std::string(18, '1'), "H", 2}, // of 2-H: 34
      {std::string(30, '1'), "H", 2}, {std::string(35, '1'), "H", 3},
      {std::string(41, '1'), "L", 1},                                    // of 1-L: 41
      {std::string(42, '1'), "L", 2}, {std::string(17, 'a'), "L", 1},    // byte capacity of 1-L: 17
      {std::string(18, 'a'), "L", 2}, {std::string(7089, '9'), "L", 40}, // numeric capacity of 40-L
  };
  for (const TVersionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Data.size()) + " x '" + c.Data[0] + "' at " + c.Level);
    // Info lines go to standard error and the PBM to standard output, so a single run serves both
    // checks.
    const TRun run = RunInProcess({"-l", c.Level, "--info", "--pbm", c.Data});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(InfoValue(run, "Version"), std::to_string(c.Version));
    EXPECT_EQ(DecodeGrid(PbmSymbols(run).at(0)).Bytes, c.Data);
    // Shows that the choice is the smallest: one version lower must fail with status 1. For 42
    // digits at L that is -v 1. Version 1 has nothing below it, and -v 0 would be refused as a bad
    // option.
    if (c.Version > 1) {
      EXPECT_EQ(RunInProcess({"-l", c.Level, "-v", std::to_string(c.Version - 1), c.Data}).Exit, 1);
    }
  }
}

TEST(CliRun, SearchedVersionHoldsEveryPieceOfASeries) {
  // Piece 2 (bytes) needs a larger version than pieces 1 and 3 (digits).
  const std::string data = "0123456789abcdefghij0123456789";
  // The data splits into three pieces of ten. Ten digits need 48 bits and would fit the 52 that
  // 1-H leaves beside the connect header, but the ten letters need 92, so the whole series moves
  // to version 2.
  const TRun run = RunInProcess({"-l", "H", "--count", "3", "--info", "--pbm", data});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(InfoValue(run, "Version"), "2");
  EXPECT_EQ(PbmSymbols(run).size(), 3u);
}

TEST(CliRun, TextIsEncodedAsShiftJis) {
  const TRun run = RunInProcess({"--pbm", "こんにちは"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // Five characters of two bytes each in Shift_JIS; the same text in UTF-8 would take fifteen
  // bytes. No --charset is given, so this also fixes the default.
  EXPECT_EQ(DecodeGrid(PbmSymbols(run).at(0)).Bytes, "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd");
}

TEST(CliRun, InputFileBytesAreTakenAsTheyAre) {
  // The length is passed because the NUL byte would otherwise end the string after "A". The "~41"
  // must come back unchanged, as escapes are read only with --binary.
  const std::string bytes("A\0\x80\xff\r\nz~41~", 10);
  TTempDir dir;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the run reads it. Binary mode stops "\r\n" from being translated on platforms that
  // do so.
  std::ofstream(dir / "data.bin", std::ios::binary) << bytes;

  const TRun fromFile = RunInProcess({"-i", (dir / "data.bin").string(), "--pbm"});
  ASSERT_EQ(fromFile.Exit, 0) << fromFile.Err;
  EXPECT_EQ(DecodeGrid(PbmSymbols(fromFile).at(0)).Bytes, bytes);

  // The second argument becomes standard input, which --input - reads. The output must equal that
  // of the file run.
  const TRun fromStdin = RunInProcess({"--input", "-", "--pbm"}, bytes);
  ASSERT_EQ(fromStdin.Exit, 0) << fromStdin.Err;
  EXPECT_EQ(fromStdin.Out, fromFile.Out);
}

// Hex digits between two tildes stand for bytes, so ~0d0a~ gives a carriage return and a line
// feed, and a doubled tilde gives one tilde.
TEST(CliRun, BinaryReadsTildeEscapes) {
  const TRun run = RunInProcess({"--binary", "--pbm", "A~0d0a~B~~"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // Well-formed escapes must not set off the warning that the next test expects.
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(DecodeGrid(PbmSymbols(run).at(0)).Bytes, "A\r\nB~");
}

// "~0" has a single hex digit and no closing tilde. That is no error: the run succeeds, and the
// tilde itself is encoded too.
TEST(CliRun, MalformedEscapeIsEncodedAsWrittenWithAWarning) {
  const TRun run = RunInProcess({"--binary", "--pbm", "A~0"});
  ASSERT_EQ(run.Exit, 0);
  EXPECT_EQ(
      run.Err,
      "qrmaker-cli: warning: the data has a malformed tilde escape; it is encoded as it is\n");
  EXPECT_EQ(DecodeGrid(PbmSymbols(run).at(0)).Bytes, "A~0");
}

TEST(CliRun, ConnectSeriesReadsBackInOrder) {
  const std::string data = "The quick brown fox jumps over the lazy dog";
  const TRun run = RunInProcess({"--count", "3", "--pbm", data});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(Lines(run.Out).at(1), "Connect Mode (Count = 3)");
  const auto symbols = PbmSymbols(run);
  // The loop below indexes three symbols, so a wrong count has to stop the test here.
  ASSERT_EQ(symbols.size(), 3u);
  std::string joined;
  for (int i = 0; i < 3; ++i) {
    const TDecoded d = DecodeGrid(symbols[static_cast<std::size_t>(i)]);
    // The index counts from 0. Checking it against the position in the output shows that the
    // symbols are printed in series order, so the pieces can be joined without sorting.
    EXPECT_EQ(d.SequenceIndex, i);
    EXPECT_EQ(d.SequenceSize, 3);
    joined += d.Bytes;
  }
  EXPECT_EQ(joined, data);
}

TEST(CliRun, PlusSeriesIsIndependentSymbols) {
  const std::string data = "0123456789ABCDEFGHIJ";
  const TRun run = RunInProcess({"--mode", "plus", "--count", "4", "--pbm", data});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  std::string joined;
  for (const auto& symbol : PbmSymbols(run)) {
    const TDecoded d = DecodeGrid(symbol);
    // -1 means that the decoder found no series header. A reader therefore cannot reorder these
    // symbols, and the data is whole only when they are taken in output order.
    EXPECT_EQ(d.SequenceIndex, -1);
    joined += d.Bytes;
  }
  EXPECT_EQ(joined, data);
}

// Without --pbm or -o the symbol is drawn as text. The test turns the half-block characters back
// into modules and decodes them, so it depends on what can be scanned and not on the exact
// characters.
TEST(CliRun, TerminalDrawingScans) {
  const TRun run = RunInProcess({"-l", "Q", "https://example.com/qr?id=42"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const auto grids = GridsFromHalfBlocks(run.Out);
  ASSERT_EQ(grids.size(), 1u);
  const TDecoded d = DecodeGrid(grids[0]);
  EXPECT_EQ(d.Bytes, "https://example.com/qr?id=42");
  EXPECT_EQ(d.EcLevel, "Q");
}

TEST(CliRun, TerminalDrawsEachSymbolOfASeriesWithItsQuietZone) {
  const std::string data = "terminal series of three symbols";
  const TRun run = RunInProcess({"--count", "3", "--pxmag", "3", data});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const auto grids = GridsFromHalfBlocks(run.Out);
  ASSERT_EQ(grids.size(), 3u);
  std::string joined;
  for (const auto& grid : grids) {
    // 21 modules of version 1 plus 4 light ones on both sides. With --pxmag 3 applied the width
    // would be 87.
    ASSERT_EQ(grid.at(0).size(), 21u + 8u); // one cell per module, whatever --pxmag
    // One text line holds two rows of modules, so 29 rows take 15 lines, which read back as 30
    // rows.
    EXPECT_EQ(grid.size(), 21u + 8u + 1u);  // the last line's lower half is blank
    // The four rows above the symbol must be light across the full width of 29, for later symbols
    // of the series as well as the first.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(grid[static_cast<std::size_t>(i)], std::vector<bool>(29, false));
    }
    joined += DecodeGrid(grid).Bytes;
  }
  EXPECT_EQ(joined, data);
}

// The drawing is the default output and must give way to either alternative: with --pbm the output
// starts with the PBM header, and with -o standard output stays empty.
TEST(CliRun, PbmOrPictureReplacesTheTerminalDrawing) {
  const TRun pbm = RunInProcess({"--pbm", "x"});
  EXPECT_EQ(Lines(pbm.Out).at(0), "P1");
  TTempDir dir;
  const TRun picture = RunInProcess({"-o", (dir / "x.png").string(), "x"});
  EXPECT_EQ(picture.Exit, 0);
  EXPECT_EQ(picture.Out, "");
}

} // namespace
} // namespace qrclitest
