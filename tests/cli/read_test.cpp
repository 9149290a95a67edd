// qrmaker-cli --read: the data of single symbols and whole series back from
// pictures, whatever order the pieces come in, and every incomplete series named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_test_support.h"
#include "netpbm_decoder.h"
#include "read_error.h"
#include "series_assembly.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;
using qrread::TFoundSymbol;

TFoundSymbol Piece(const std::string& bytes, int index, int count, int parity) {
  return {bytes, bytes, false, "M", index, count, parity, "picture"};
}

int Xor(const std::string& s) {
  int x = 0;
  for (const char c : s)
    x ^= static_cast<unsigned char>(c);
  return x;
}

TEST(SeriesAssembly, JoinsNamesAndKeepsApart) {
  const int p = Xor("abcdefgh");
  struct TCase {
    const char* Name;
    std::vector<qrread::TFoundSymbol> Found;
    std::vector<std::string> Bytes; // of each record
    std::vector<std::string> Problems;
  };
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
    ASSERT_EQ(records.size(), c.Bytes.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].Bytes, c.Bytes[i]);
      EXPECT_EQ(records[i].Problem(), c.Problems[i]);
    }
  }
}

TEST(NetpbmDecoder, EveryKindAndItsFaults) {
  const auto grey = [](const std::string& text) {
    return qrread::DecodeNetpbm({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})
        .Pixels;
  };
  using Px = std::vector<std::uint8_t>;
  EXPECT_EQ(grey("P1\n# a comment\n3 1\n1 0 1\n"), (Px{0, 255, 0}));
  EXPECT_EQ(grey("P1 3 1 101"), (Px{0, 255, 0}));
  EXPECT_EQ(grey("P2 2 1 4\n0 4\n"), (Px{0, 255}));
  EXPECT_EQ(grey("P3 1 1 255 255 255 255"), (Px{255}));
  EXPECT_EQ(grey(std::string("P4\n9 1\n\xA0\x80", 9)), (Px{0, 255, 0, 255, 255, 255, 255, 255, 0}));
  EXPECT_EQ(grey(std::string("P5 2 1 255\n\x00\xFF", 13)), (Px{0, 255}));
  EXPECT_EQ(grey(std::string("P5 1 1 65535\n\xFF\xFF", 15)), (Px{255}));
  EXPECT_EQ(grey(std::string("P6 1 1 255\n\xFF\x00\x00", 14)), (Px{76}));
  for (const char* bad : {"P7 1 1", "P1 0 1", "P2 2 1 0 1 1", "P5 3 1 255\n\x01", "P1 2 1 1",
                          "P2 70000 70000 255\n", "P1 a b"})
    EXPECT_THROW(grey(bad), qrread::EReadError) << bad;
}

// A series made as one sheet, its cells cut out into pictures of their own
// (netpbm grey, written by the test) in the order given.
std::vector<fs::path> CutCells(const TTempDir& dir, const fs::path& sheet, int count,
                               const std::vector<int>& order) {
  const TGreyImage image = LoadPicture(sheet);
  const int cell = image.Height / count;
  std::vector<fs::path> files;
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
  options.insert(options.begin(), "--read");
  for (const fs::path& f : files)
    options.push_back(f.string());
  return options;
}

TEST(Read, SeriesBackFromAnyOrderAndPiecesMissing) {
  TTempDir dir;
  std::string data;
  for (int i = 0; i < 600; ++i)
    data += char(i * 7 % 256);
  { std::ofstream(dir / "data.bin", std::ios::binary) << data; }
  const TRun made = RunInProcess({"-i", (dir / "data.bin").string(), "--count", "4", "--column",
                                  "1", "--pxmag", "2", "-o", (dir / "sheet.png").string()});
  ASSERT_EQ(made.Exit, 0) << made.Err;

  const TRun sheet = RunInProcess(ReadArgs({dir / "sheet.png"}, {"--info"}));
  EXPECT_EQ(sheet.Exit, 0) << sheet.Err;
  EXPECT_EQ(sheet.Out, data);
  EXPECT_EQ(InfoValue(sheet, "Count"), "4");
  EXPECT_EQ(InfoValue(sheet, "Index"), "1-4");

  const TRun shuffled = RunInProcess(ReadArgs(CutCells(dir, dir / "sheet.png", 4, {3, 1, 4, 2})));
  EXPECT_EQ(shuffled.Exit, 0) << shuffled.Err;
  EXPECT_EQ(shuffled.Out, data);

  const std::vector<fs::path> three = CutCells(dir, dir / "sheet.png", 4, {4, 1, 3});
  const TRun missing = RunInProcess(ReadArgs(three));
  EXPECT_EQ(missing.Exit, 3);
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(missing.Err, "qrmaker-cli: missing 2 of 4; nothing written (--partial writes what was "
                         "found)\n");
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
  const TRun framed = RunInProcess(ReadArgs({dir / "a.png", dir / "b.bmp"}));
  EXPECT_EQ(framed.Exit, 0) << framed.Err;
  EXPECT_NE(framed.Out.find("Series=1\nIndex=1-2\nCount=2\n"), std::string::npos) << framed.Out;
  EXPECT_NE(framed.Out.find("Length=20\nfirst series of text\n"), std::string::npos);
  EXPECT_NE(framed.Out.find("Series=3\n"), std::string::npos) << "two plus pieces on their own";

  fs::create_directory(dir / "split");
  const TRun split =
      RunInProcess(ReadArgs({dir / "a.png", dir / "b.bmp"}, {"--split", (dir / "split").string()}));
  EXPECT_EQ(split.Exit, 0) << split.Err;
  EXPECT_EQ(FileContents(dir / "split" / "series-1-of-2.bin"), "first series of text");
  EXPECT_TRUE(fs::exists(dir / "split" / "symbol-2.bin"));
  EXPECT_TRUE(fs::exists(dir / "split" / "symbol-3.bin"));
}

TEST(Read, PicturesThatCannotBeReadAreNamed) {
  TTempDir dir;
  { std::ofstream(dir / "note.txt") << "no picture"; }
  {
    std::ofstream(dir / "blank.pgm", std::ios::binary) << "P5 8 8 255\n" << std::string(64, '\xff');
  }
  const TRun run = RunInProcess(ReadArgs({dir / "note.txt", dir / "blank.pgm"}));
  EXPECT_EQ(run.Exit, 3);
  EXPECT_EQ(run.Err, "qrmaker-cli: " + (dir / "note.txt").string() +
                         ": not a picture --read knows (PNG, BMP, JPEG, PBM, PGM or PPM)\n"
                         "qrmaker-cli: " +
                         (dir / "blank.pgm").string() + ": no QR Code symbol found\n");
  EXPECT_EQ(RunInProcess({"--read"}).Exit, 2);
  EXPECT_EQ(RunInProcess({"--read", "x.png", "--pbm"}).Exit, 2);
  EXPECT_EQ(RunInProcess({"--split", "d", "text"}).Exit, 2);
}

} // namespace
} // namespace qrclitest
