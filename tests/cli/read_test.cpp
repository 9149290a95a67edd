// qrmaker-cli --read: the data of single symbols and whole series back from
// pictures, whatever order the pieces come in, and every incomplete series named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_test_support.h"
#include "netpbm_decoder.h"
#include "read_error.h"
#include "record_text.h"
#include "series_assembly.h"
#include "shell_command.h"
#include "sjis.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;
using qrread::TFoundSymbol;

// Builds a found symbol whose text equals its bytes. The index counts from 0 here, while the
// problem messages count from 1, so pieces 0 and 3 of 4 leave "missing 2, 3 of 4". A symbol
// outside a series carries -1 for index, count and parity.
TFoundSymbol Piece(const std::string& bytes, int index, int count, int parity) {
  return {bytes, bytes, false, "M", index, count, parity, "picture"};
}

// Folds the bytes into the parity a series carries, the XOR of its whole data: "abcd" gives 0x61 ^
// 0x62 ^ 0x63 ^ 0x64 = 4.
int Xor(const std::string& s) {
  int x = 0;
  // The cast matters for bytes above 0x7F: where char is signed they would widen to negative
  // numbers and spoil the result.
  for (const char c : s)
    x ^= static_cast<unsigned char>(c);
  return x;
}

// Feeds hand-made symbols straight to Assemble, with no pictures involved, so that order, repeats
// and faults can be set exactly.
TEST(SeriesAssembly, JoinsNamesAndKeepsApart) {
  // This is the parity of the complete eight letters, 8. The cases with a missing or conflicting
  // piece use it too, since a piece carries the parity of the whole series and not of what was
  // found.
  const int p = Xor("abcdefgh");
  struct TCase {
    const char* Name;
    // Symbols in the order they were read, which also decides the order of the records.
    std::vector<qrread::TFoundSymbol> Found;
    std::vector<std::string> Bytes; // of each record
    // One entry for each record, empty when it is whole. It must be as long as Bytes, because the
    // loop below indexes both but checks the length of Bytes alone.
    std::vector<std::string> Problems;
  };
  // What the cases pin down: an identical repeat is dropped silently, while a differing one is
  // reported and the first reading kept. An incomplete series reports its gaps and not also a
  // parity mismatch, though "abgh" does not give 8. In "parity" the data gives 4 against the
  // claimed 7. Two series of the same count are told apart by parity, 4 and 118, and a series
  // takes the place of its first piece read, so "wxy" comes last although its "w" was read after
  // "xy".
  const TCase cases[] = {
      {"one symbol", {Piece("hello", -1, -1, -1)}, {"hello"}, {""}},
      {"in order",
       {Piece("ab", 0, 4, p), Piece("cd", 1, 4, p), Piece("ef", 2, 4, p), Piece("gh", 3, 4, p)},
       {"abcdefgh"},
       {""}},
      {"shuffled",
       {Piece("gh", 3, 4, p), Piece("ab", 0, 4, p), Piece("ef", 2, 4, p), Piece("cd", 1, 4, p)},
       {"abcdefgh"},
       {""}},
      {"twice alike",
       {Piece("ab", 0, 2, Xor("abcd")), Piece("cd", 1, 2, Xor("abcd")),
        Piece("ab", 0, 2, Xor("abcd"))},
       {"abcd"},
       {""}},
      {"missing", {Piece("ab", 0, 4, p), Piece("gh", 3, 4, p)}, {"abgh"}, {"missing 2, 3 of 4"}},
      {"conflict",
       {Piece("ab", 0, 4, p), Piece("cd", 1, 4, p), Piece("dc", 1, 4, p), Piece("ef", 2, 4, p),
        Piece("gh", 3, 4, p)},
       {"abcdefgh"},
       {"piece 2 of 4 read twice with different data"}},
      {"parity",
       {Piece("ab", 0, 2, 7), Piece("cd", 1, 2, 7)},
       {"abcd"},
       {"the joined data of the series of 2 does not match its parity 7"}},
      {"two series and a symbol between",
       {Piece("ab", 0, 2, Xor("abcd")), Piece("solo", -1, -1, -1), Piece("xy", 1, 2, Xor("wxy")),
        Piece("cd", 1, 2, Xor("abcd")), Piece("w", 0, 2, Xor("wxy"))},
       {"abcd", "solo", "wxy"},
       {"", "", ""}},
      {"plus pieces in reading order",
       {Piece("3", -1, -1, -1), Piece("1", -1, -1, -1), Piece("2", -1, -1, -1)},
       {"3", "1", "2"},
       {"", "", ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<qrread::TRecord> records = qrread::Assemble(c.Found);
    // This has to stop the test on a mismatch, since the loop would otherwise index past the
    // expected values.
    ASSERT_EQ(records.size(), c.Bytes.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].Bytes, c.Bytes[i]);
      EXPECT_EQ(records[i].Problem(), c.Problems[i]);
    }
  }
}

TEST(NetpbmDecoder, EveryKindAndItsFaults) {
  // Decodes the text as a Netpbm file and gives its grey pixels, 0 for black and 255 for white.
  // Inputs holding zero bytes are built with an explicit length, or the string would end at the
  // first of them.
  const auto grey = [](const std::string& text) {
    return qrread::DecodeNetpbm({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})
        .Pixels;
  };
  using Px = std::vector<std::uint8_t>;
  // In the bitmap kinds P1 and P4 a 1 is black, so the bits 1 0 1 become 0, 255, 0.
  EXPECT_EQ(grey("P1\n# a comment\n3 1\n1 0 1\n"), (Px{0, 255, 0}));
  EXPECT_EQ(grey("P1 3 1 101"), (Px{0, 255, 0}));
  // Samples are scaled from the file's own maximum to 255, so 4 of 4 becomes white.
  EXPECT_EQ(grey("P2 2 1 4\n0 4\n"), (Px{0, 255}));
  EXPECT_EQ(grey("P3 1 1 255 255 255 255"), (Px{255}));
  // Packed rows are padded to whole bytes: 9 pixels take two. 0xA0 is 10100000 and gives the first
  // eight, the top bit of 0x80 gives the ninth, and its other seven bits are padding.
  EXPECT_EQ(grey(std::string("P4\n9 1\n\xA0\x80", 9)), (Px{0, 255, 0, 255, 255, 255, 255, 255, 0}));
  EXPECT_EQ(grey(std::string("P5 2 1 255\n\x00\xFF", 13)), (Px{0, 255}));
  // A maximum above 255 makes a sample two bytes wide, so these two bytes are one pixel.
  EXPECT_EQ(grey(std::string("P5 1 1 65535\n\xFF\xFF", 15)), (Px{255}));
  // Colour becomes grey by weighted brightness, not a plain average: pure red gives 0.299 x 255,
  // about 76, where an average would give 85.
  EXPECT_EQ(grey(std::string("P6 1 1 255\n\xFF\x00\x00", 14)), (Px{76}));
  // In turn: an unknown kind, a zero width, a zero maximum, one pixel byte where three are due,
  // one bit where two are due, a huge size with no pixels behind it, and letters in place of the
  // size.
  for (const char* bad : {"P7 1 1", "P1 0 1", "P2 2 1 0 1 1", "P5 3 1 255\n\x01", "P1 2 1 1",
                          "P2 70000 70000 255\n", "P1 a b"})
    EXPECT_THROW(grey(bad), qrread::EReadError) << bad;
}

// A series made as one sheet, its cells cut out into pictures of their own
// (netpbm grey, written by the test) in the order given.
std::vector<fs::path> CutCells(const TTempDir& dir, const fs::path& sheet, int count,
                               const std::vector<int>& order) {
  const TGreyImage image = LoadPicture(sheet);
  // Holds for a sheet made with --column 1, whose cells are stacked in equal heights; with more
  // columns the strips would cut across several symbols.
  const int cell = image.Height / count;
  std::vector<fs::path> files;
  // Cells are numbered from 1, hence the k - 1 below: cell 3 starts two cell heights down. The
  // files are named by cell number, so a second call on the same folder rewrites the same names.
  for (const int k : order) {
    const fs::path file = dir / ("cell" + std::to_string(k) + ".pgm");
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << image.Width << ' ' << cell << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.Pixels.data()) +
                  std::size_t(k - 1) * std::size_t(cell) * image.Width,
              std::streamsize(cell) * image.Width);
    files.push_back(file);
  }
  return files;
}

std::vector<std::string> ReadArgs(const std::vector<fs::path>& files,
                                  std::vector<std::string> options = {}) {
  // Puts --read first, then the caller's options, then the pictures, whose order is the order they
  // are read in.
  options.insert(options.begin(), "--read");
  for (const fs::path& f : files)
    options.push_back(f.string());
  return options;
}

TEST(Read, SeriesBackFromAnyOrderAndPiecesMissing) {
  TTempDir dir;
  std::string data;
  // 7 shares no factor with 256, so the first 256 bytes already take every value, zero and line
  // ends included; the data must come back as raw bytes, not as text.
  for (int i = 0; i < 600; ++i)
    data += char(i * 7 % 256);
  { std::ofstream(dir / "data.bin", std::ios::binary) << data; }
  // Four pieces of 600 bytes are 150 bytes each, and the single column is what CutCells relies on.
  const TRun made = RunInProcess({"-i", (dir / "data.bin").string(), "--count", "4", "--column",
                                  "1", "--pxmag", "2", "-o", (dir / "sheet.png").string()});
  ASSERT_EQ(made.Exit, 0) << made.Err;

  // With a single record the output is the bare data, without the framing that several records
  // get.
  const TRun sheet = RunInProcess(ReadArgs({dir / "sheet.png"}, {"--info"}));
  EXPECT_EQ(sheet.Exit, 0) << sheet.Err;
  EXPECT_EQ(sheet.Out, data);
  EXPECT_EQ(InfoValue(sheet, "Count"), "4");
  EXPECT_EQ(InfoValue(sheet, "Index"), "1-4");

  const TRun shuffled = RunInProcess(ReadArgs(CutCells(dir, dir / "sheet.png", 4, {3, 1, 4, 2})));
  EXPECT_EQ(shuffled.Exit, 0) << shuffled.Err;
  EXPECT_EQ(shuffled.Out, data);

  // Cell 2 is left out, and the remaining ones are out of order as well.
  const std::vector<fs::path> three = CutCells(dir, dir / "sheet.png", 4, {4, 1, 3});
  const TRun missing = RunInProcess(ReadArgs(three));
  EXPECT_EQ(missing.Exit, 3);
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(missing.Err, "qrmaker-cli: missing 2 of 4; not written (--partial writes what was "
                         "found)\n");
  // --partial writes the three pieces found, 3 x 150 = 450 bytes, but the status stays 3, so a
  // script can still tell that the data is incomplete.
  const TRun partial = RunInProcess(ReadArgs(three, {"--partial", "-o", (dir / "part").string()}));
  EXPECT_EQ(partial.Exit, 3);
  EXPECT_EQ(FileContents(dir / "part").size(), 450u);
}

TEST(Read, SeveralSeriesFramedOrSplit) {
  TTempDir dir;
  ASSERT_EQ(
      RunInProcess({"first series of text", "--count", "2", "-o", (dir / "a.png").string()}).Exit,
      0);
  ASSERT_EQ(
      RunInProcess({"another", "--mode", "plus", "--count", "2", "-o", (dir / "b.bmp").string()})
          .Exit,
      0);
  // The two symbols of a.png join into one record, while the plus pieces carry no series header
  // and stay single, which makes three records. More than one record is written framed, each with
  // a header that ends in its length.
  const TRun framed = RunInProcess(ReadArgs({dir / "a.png", dir / "b.bmp"}));
  EXPECT_EQ(framed.Exit, 0) << framed.Err;
  EXPECT_NE(framed.Out.find("Series=1\nIndex=1-2\nCount=2\n"), std::string::npos) << framed.Out;
  EXPECT_NE(framed.Out.find("Length=20\nfirst series of text\n"), std::string::npos);
  EXPECT_NE(framed.Out.find("Series=3\n"), std::string::npos) << "two plus pieces on their own";

  fs::create_directory(dir / "split");
  const TRun split =
      RunInProcess(ReadArgs({dir / "a.png", dir / "b.bmp"}, {"--split", (dir / "split").string()}));
  EXPECT_EQ(split.Exit, 0) << split.Err;
  // The file name holds the record's number and kind, with the same numbering as Series= in framed
  // output.
  EXPECT_EQ(FileContents(dir / "split" / "record-1-series-of-2.bin"), "first series of text");
  EXPECT_TRUE(fs::exists(dir / "split" / "record-2-symbol.bin"));
  EXPECT_TRUE(fs::exists(dir / "split" / "record-3-symbol.bin"));
}

// Bytes with no ECI header are read as phones read them: UTF-8 when they are
// UTF-8 and not plain ASCII, else Shift_JIS; neither gives nothing.
TEST(UnmarkedText, Utf8WhenUtf8ElseShiftJis) {
  const std::string sjis = qr::Utf8ToShiftJis("日本語のテキスト");
  // The order of the tests matters: EF BD B1 is valid UTF-8 and is taken as such, while B1 B2
  // cannot start a UTF-8 character and so falls to Shift_JIS, where each byte is one half-width
  // katakana.
  const struct {
    std::string Bytes;
    std::optional<std::string> Text;
  } cases[] = {
      {"plain ASCII ~", "plain ASCII ~"},
      {"こんにちは", "こんにちは"},
      {"naïve café", "naïve café"},
      {sjis, "日本語のテキスト"},
      {"\xEF\xBD\xB1", "ｱ"},      // UTF-8 of a half-width katakana
      {"\xB1\xB2", "ｱｲ"},         // the Shift_JIS bytes of two
      {"\x80\xFF", std::nullopt}, // neither
  };
  for (const auto& c : cases) {
    const std::string& bytes = c.Bytes;
    EXPECT_EQ(qrread::UnmarkedText(bytes), c.Text) << c.Bytes;
  }
}

// A UTF-8 symbol without an ECI header, as qrencode makes it, gives its text
// with --text, and its bytes as they are without.
TEST(Read, UnmarkedUtf8IsReadAsUtf8) {
  TTempDir dir;
  const fs::path picture = dir / "qrencode.png";
  // Needs the qrencode command on the path; the test stops here if it cannot be run.
  ASSERT_EQ(qrtest::RunCommand("qrencode -s 4 -o '" + picture.string() + "' 'こんにちは'"), 0);
  const TRun text = RunInProcess({"--read", picture.string(), "--text"});
  EXPECT_EQ(text.Exit, 0) << text.Err;
  EXPECT_EQ(text.Out, "こんにちは");
  EXPECT_EQ(RunInProcess({"--read", picture.string()}).Out, "こんにちは") << "the bytes";
  const fs::path sjis = dir / "sjis.png";
  ASSERT_EQ(RunInProcess({"漢字の文", "-o", sjis.string()}).Exit, 0);
  EXPECT_EQ(RunInProcess({"--read", sjis.string(), "--text"}).Out, "漢字の文");
}

TEST(Read, PicturesThatCannotBeReadAreNamed) {
  TTempDir dir;
  { std::ofstream(dir / "note.txt") << "no picture"; }
  {
    // A valid all-white picture, so it passes the format check and fails later, at the search for
    // symbols. Together with the text file it covers both messages, and shows that the first
    // failure does not end the run.
    std::ofstream(dir / "blank.pgm", std::ios::binary) << "P5 8 8 255\n" << std::string(64, '\xff');
  }
  const TRun run = RunInProcess(ReadArgs({dir / "note.txt", dir / "blank.pgm"}));
  EXPECT_EQ(run.Exit, 3);
  EXPECT_EQ(run.Err, "qrmaker-cli: " + (dir / "note.txt").string() +
                         ": not a picture --read knows (PNG, BMP, JPEG, PBM, PGM or PPM)\n"
                         "qrmaker-cli: " +
                         (dir / "blank.pgm").string() + ": no QR Code symbol found\n");
  // Wrong usage is status 2, unlike the 3 for pictures without data: --read with no picture,
  // --read with an option for making symbols, and --split without --read.
  EXPECT_EQ(RunInProcess({"--read"}).Exit, 2);
  EXPECT_EQ(RunInProcess({"--read", "x.png", "--pbm"}).Exit, 2);
  EXPECT_EQ(RunInProcess({"--split", "d", "text"}).Exit, 2);
}

// The data of each record of framed --read output, in order.
std::vector<std::string> FramedData(const std::string& out) {
  // Walks the records by their stated lengths rather than by searching for the next header, so
  // data that itself holds "Length=" or line ends is not mistaken for one. Unframed output without
  // that word gives an empty list.
  std::vector<std::string> data;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t length = out.find("Length=", at);
    if (length == std::string::npos)
      break;
    const std::size_t start = out.find('\n', length) + 1;
    // "Length=" is 7 characters, and start lies one past the line end, so the digits number start
    // - length - 8. For "Length=5\nalone\n" that is 9 - 0 - 8 = 1 digit.
    const std::size_t size = std::stoul(out.substr(length + 7, start - length - 8));
    data.push_back(out.substr(start, size));
    // The extra 1 steps over the line end written after the data.
    at = start + size + 1;
  }
  return data;
}

// The reader returns only 16 symbols a call: a sheet of more is read in
// several, and --check holds every sheet it accepts to all its symbols.
TEST(Read, EverySymbolOfACrowdedSheetIsReadAndChecked) {
  TTempDir dir;
  std::string data;
  for (int i = 0; i < 4000; ++i)
    data += char('A' + i * 7 % 26);
  WriteFile(dir / "data.txt", data);
  // 17 is the first count that one call of the reader cannot return whole.
  for (const int count : {17, 40, 255}) {
    SCOPED_TRACE(count);
    const std::string sheet = (dir / ("sheet" + std::to_string(count) + ".png")).string();
    // Plus pieces carry no index, so each comes back as a record of its own and their order rests
    // on reading order alone; the joined data below would show a symbol that was skipped, doubled
    // or misplaced.
    const TRun made =
        RunInProcess({"-i", (dir / "data.txt").string(), "--count", std::to_string(count), "--mode",
                      "plus", "--check", "-o", sheet});
    EXPECT_EQ(made.Exit, 0) << made.Err;
    const TRun read = RunInProcess({"--read", sheet});
    EXPECT_EQ(read.Exit, 0) << read.Err;
    const std::vector<std::string> pieces = FramedData(read.Out);
    EXPECT_EQ(pieces.size(), std::size_t(count));
    std::string joined;
    for (const std::string& piece : pieces)
      joined += piece;
    EXPECT_EQ(joined, data) << "the pieces in reading order give the data back";
  }
}

TEST(Read, WholeRecordsAreWrittenBesideAnIncompleteSeries) {
  TTempDir dir;
  std::string data;
  for (int i = 0; i < 600; ++i)
    data += char(i * 7 % 256);
  WriteFile(dir / "data.bin", data);
  ASSERT_EQ(RunInProcess({"-i", (dir / "data.bin").string(), "--count", "4", "--column", "1",
                          "--pxmag", "2", "-o", (dir / "sheet.png").string()})
                .Exit,
            0);
  ASSERT_EQ(RunInProcess({"alone", "-o", (dir / "one.png").string()}).Exit, 0);
  // The single symbol goes first and so becomes record 1, which is why the message below calls the
  // series "series 2".
  std::vector<fs::path> files{dir / "one.png"};
  for (const fs::path& cell : CutCells(dir, dir / "sheet.png", 4, {1, 3, 4}))
    files.push_back(cell);

  // The framing depends on the records found, not on those written: just one is written here, yet
  // it keeps its header. A symbol outside a series shows as index 1 of 1 with parity -1.
  const TRun run = RunInProcess(ReadArgs(files));
  EXPECT_EQ(run.Exit, 3);
  EXPECT_EQ(run.Out, "Series=1\nIndex=1\nCount=1\nParity=-1\nEclevel=L\nCharset=none\n"
                     "Length=5\nalone\n");
  EXPECT_EQ(run.Err, "qrmaker-cli: series 2: missing 2 of 4; not written (--partial writes what "
                     "was found)\n");

  const TRun partial = RunInProcess(ReadArgs(files, {"--partial"}));
  EXPECT_EQ(partial.Exit, 3);
  // Pieces are 150 bytes, so without the second one bytes 150 to 299 are absent and the rest is
  // joined with no filler in the gap.
  EXPECT_EQ(FramedData(partial.Out),
            (std::vector<std::string>{"alone", data.substr(0, 150) + data.substr(300)}));
}

// Each record is tried on its own: a file that cannot be written is named
// with its folder, and the others are still written.
TEST(Read, SplitNamesEachFileItCannotWrite) {
  TTempDir dir;
  ASSERT_EQ(RunInProcess({"first series", "--count", "2", "-o", (dir / "a.png").string()}).Exit, 0);
  ASSERT_EQ(RunInProcess({"alone", "-o", (dir / "b.png").string()}).Exit, 0);
  const std::vector<fs::path> pictures{dir / "a.png", dir / "b.png"};

  // A folder that is not there is told once, before any picture is read.
  const std::string nosuch = (dir / "nosuch").string();
  const TRun missing = RunInProcess(ReadArgs(pictures, {"--split", nosuch}));
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_EQ(missing.Err, "qrmaker-cli: --split " + nosuch + ": No such file or directory\n");

  // This also creates the split folder itself, so the run passes the check for a missing folder
  // and fails on the one file.
  fs::create_directories(dir / "split" / "record-1-series-of-2.bin"); // a folder in the file's way
  const TRun blocked = RunInProcess(ReadArgs(pictures, {"--split", (dir / "split").string()}));
  EXPECT_EQ(blocked.Exit, 2);
  EXPECT_NE(
      blocked.Err.find("cannot write " + (dir / "split" / "record-1-series-of-2.bin").string()),
      std::string::npos)
      << blocked.Err;
  // The second record keeps its number even though the first could not be written.
  EXPECT_EQ(FileContents(dir / "split" / "record-2-symbol.bin"), "alone");
}

} // namespace
} // namespace qrclitest
