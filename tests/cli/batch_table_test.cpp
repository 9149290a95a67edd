// --batch with tables: CSV and TSV files as spreadsheets save them, in
// UTF-8 or CP932, with a caption and a file name per line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_errors.h"
#include "cli_test_support.h"
#include "csv_fields.h"
#include "output_names.h"
#include "sjis.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

TEST(CsvFields, SplitAsSpreadsheetsQuote) {
  struct TCase {
    const char* Record;
    char Separator;
    std::optional<Fields> Expected;
  };
  const TCase cases[] = {
      {"a,b,c", ',', Fields{"a", "b", "c"}},
      {"\"a, b\",c", ',', Fields{"a, b", "c"}},
      {"\"say \"\"hi\"\"\",x", ',', Fields{"say \"hi\"", "x"}},
      {"\"\",,", ',', Fields{"", "", ""}},
      {"5\" pipe,x", ',', Fields{"5\" pipe", "x"}},
      {"\"two\nlines\",x", ',', Fields{"two\nlines", "x"}},
      {"\"open, still", ',', std::nullopt},
      {"a\tb,c\t\"d\te\"", '\t', Fields{"a", "b,c", "d\te"}},
      {"", ',', Fields{""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Record);
    EXPECT_EQ(qrcli::SplitRecord(c.Record, c.Separator), c.Expected);
  }
}

TEST(OutputNames, NamesFromCellsAreMadeSafe) {
  const std::pair<const char*, const char*> cases[] = {
      {"部品A", "部品A"},
      {"  lot 7 ", "lot 7"},
      {"../../etc/passwd", "___.._etc_passwd"},
      {"a/b\\c", "a_b_c"},
      {".hidden", "_hidden"},
      {"..", "__"},
      {"tab\there", "tab_here"},
      // Spaces that are not the space become one; what shows nothing, or
      // turns the writing direction, becomes '_'.
      {"lot\u00A07", "lot 7"},
      {"\u00A0x\u2003", "x"},
      {"a\u202Egnp.exe", "a_gnp.exe"},
      {"zero\u200Bwidth\u200D", "zero_width_"},
      {"\u2066iso\u2069\u200E", "_iso__"},
      {"mark\uFEFF\u00AD\u0085", "mark___"},
      {"部品\u3000A", "部品\u3000A"}, // the ideographic space shows as one
      {"", ""},
  };
  for (const auto& [name, safe] : cases)
    EXPECT_EQ(qrcli::SafeFileName(name), safe) << name;
  EXPECT_THROW(qrcli::SafeFileName(std::string(300, 'x')), qrcli::EInputError);
  EXPECT_EQ(qrcli::FileOfName("out/{n}.png", "部品A"), "out/部品A.png");
  EXPECT_EQ(qrcli::FileOfName("out/{n}.png", "label.PNG"), "out/label.PNG");
  EXPECT_EQ(qrcli::FileOfName("{n}.svg", "a"), "a.svg");
}

TEST(OutputNames, ZeroPaddedLineNumbers) {
  EXPECT_EQ(qrcli::NameOfLine("out/label-{n:05}.png", 42), "out/label-00042.png");
  EXPECT_EQ(qrcli::NameOfLine("{n:02}-{n}.png", 123456), "123456-123456.png");
  EXPECT_EQ(qrcli::BatchNamePattern("x-{n:03}.png"), "x-{n:03}.png");
  for (const char* bad : {"x-{n:5}.png", "x-{n:0}.png", "x-{n:0x}.png", "x-{n:021}.png"})
    EXPECT_THROW(qrcli::BatchNamePattern(bad), qrcli::EUsageError) << bad;
}

struct TTableRun {
  TRun Run;
  fs::path Out;
};

TTableRun RunTable(const TTempDir& dir, const std::string& bytes, const std::string& format,
                   const std::string& pattern = "out/{n}.png") {
  std::ofstream(dir / "sheet", std::ios::binary) << bytes;
  fs::create_directories(dir / "out");
  return {RunInProcess({"--batch", (dir / "sheet").string(), "--batch-format", format, "-o",
                        (dir / pattern).string(), "--pxmag", "3"}),
          dir / "out"};
}

// A sheet saved by Excel on a Japanese desktop: CP932, quoted commas and
// quotes, a line end inside a cell, columns of its own, a duplicate name.
TEST(BatchTable, Cp932CsvWithCaptionsAndNames) {
  const std::string sheet = "品番,text,comment,name,価格\r\n"
                            "1,\"A-001, 赤\",赤いラベル,部品A,100\r\n"
                            "2,\"B-002 \"\"青\"\"\",,部品B,200\r\n"
                            "3,C-003,緑,部品A,300\r\n"
                            ",,,,\r\n"
                            "4,\"二行の\nテキスト\",,部品C,400\r\n";
  TTempDir dir;
  const TTableRun t = RunTable(dir, qr::Utf8ToShiftJis(sheet), "csv");
  EXPECT_EQ(t.Run.Exit, 2);
  EXPECT_EQ(t.Run.Err, "qrmaker-cli: line 4: the file " + (t.Out / "部品A.png").string() +
                           " is line 2's already; each line needs a name of its own\n");
  const std::pair<const char*, const char*> made[] = {
      {"部品A.png", "A-001, 赤"}, {"部品B.png", "B-002 \"青\""}, {"部品C.png", "二行の\nテキスト"}};
  for (const auto& [file, text] : made) {
    SCOPED_TRACE(file);
    const TDecoded d = DecodeFile(t.Out / file);
    ASSERT_TRUE(d.Valid);
    EXPECT_EQ(d.Bytes, qr::Utf8ToShiftJis(text)) << "Shift_JIS text stays Shift_JIS";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Out), fs::directory_iterator()), 3);
  // The caption is drawn below the symbol: the captioned picture is taller.
  EXPECT_GT(LoadPicture(t.Out / "部品A.png").Height, LoadPicture(t.Out / "部品B.png").Height);
}

// UTF-8 with a byte-order mark, tab-separated, numbered files padded with zeros.
TEST(BatchTable, Utf8TsvWithMarkAndPaddedNumbers) {
  const std::string sheet = "\xEF\xBB\xBFText\tComment-Up\n"
                            "Café 😀\tcaption\n"
                            "\"tab\there\"\t\n";
  TTempDir dir;
  const TTableRun t = RunTable(dir, sheet, "tsv", "out/{n:03}.png");
  ASSERT_EQ(t.Run.Exit, 0) << t.Run.Err;
  const TDecoded first = DecodeFile(t.Out / "002.png");
  EXPECT_TRUE(first.HasEci);
  EXPECT_EQ(first.Text, "Café 😀");
  EXPECT_EQ(DecodeFile(t.Out / "003.png").Bytes, "tab\there");
}

TEST(BatchTable, BadTablesAndLinesAreNamed) {
  struct TCase {
    std::string Sheet;
    int Exit;
    std::string Message;
  };
  const TCase cases[] = {
      {"name,comment\nx,y\n", 2,
       "qrmaker-cli: line 1: the header row names no text column (the columns read are text, "
       "comment, comment-up and name)\n"},
      {"text,TEXT\nx,y\n", 2,
       "qrmaker-cli: line 1: the header row names the column 'text' twice\n"},
      {"text,name\n\"never closed,a\nb\n", 2,
       "qrmaker-cli: line 2: a quoted field that starts on this line is not closed\n"},
      {"text,name\n,lonely\nok,\n", 2, "qrmaker-cli: line 2: the text column is empty\n"},
      {"", 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sheet);
    TTempDir dir;
    const TTableRun t = RunTable(dir, c.Sheet, "csv");
    EXPECT_EQ(t.Run.Exit, c.Exit);
    EXPECT_EQ(t.Run.Err, c.Message);
  }
}

// Every line end a spreadsheet program or an old Mac writes ends a row.
TEST(BatchTable, EveryKindOfLineEndEndsARow) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const std::string e = end;
    TTempDir dir;
    const TTableRun t = RunTable(dir, "text,name" + e + "x1,a" + e + "y2,b" + e, "csv");
    ASSERT_EQ(t.Run.Exit, 0) << t.Run.Err;
    EXPECT_EQ(t.Run.Err, "");
    EXPECT_EQ(DecodeFile(t.Out / "a.png").Bytes, "x1");
    EXPECT_EQ(DecodeFile(t.Out / "b.png").Bytes, "y2");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Out), fs::directory_iterator()), 2);
  }
}

// Cells past the header's columns are not read: the row is made as it
// stands and named in a warning, since an unquoted comma cuts its text
// short. Empty cells at the end of a row are no extra cells.
TEST(BatchTable, CellsPastTheHeaderAreNamed) {
  struct TCase {
    std::string Sheet;
    std::string Format;
    std::string Warnings;
  };
  const TCase cases[] = {
      {"text,name\nHello, world,a\nok,b,,\n", "csv",
       "qrmaker-cli: line 2: warning: the row has 3 cells and the header 2; the cells past the "
       "header's columns are not read (a comma in a cell needs the cell in double quotes)\n"},
      {"text\tname\nx\ta\tmore\tcells\n", "tsv",
       "qrmaker-cli: line 2: warning: the row has 4 cells and the header 2; the cells past the "
       "header's columns are not read (a tab in a cell needs the cell in double quotes)\n"},
      {"text,name,\n\"Hello, world\",a,\n", "csv", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sheet);
    TTempDir dir;
    const TTableRun t = RunTable(dir, c.Sheet, c.Format);
    EXPECT_EQ(t.Run.Exit, 0) << "the rows are made";
    EXPECT_EQ(t.Run.Err, c.Warnings);
  }
}

// Lines in CP932 as a plain list, and a file in neither encoding, whose bad
// line is named while the others are made as UTF-8.
TEST(BatchTable, EncodingOfPlainLines) {
  TTempDir dir;
  const TTableRun sjis = RunTable(dir, qr::Utf8ToShiftJis("部品\nラベル\n"), "lines");
  ASSERT_EQ(sjis.Run.Exit, 0) << sjis.Run.Err;
  EXPECT_EQ(DecodeFile(sjis.Out / "1.png").Bytes, qr::Utf8ToShiftJis("部品"));

  TTempDir other;
  const TTableRun neither = RunTable(other, "caf\xc3\xa9\n\xff\xfe\n", "lines");
  EXPECT_EQ(neither.Run.Exit, 2);
  EXPECT_EQ(neither.Run.Err, "qrmaker-cli: line 2: the line is not UTF-8 as the file is: invalid "
                             "UTF-8 byte 0xFF at position 1\n");
  EXPECT_EQ(DecodeFile(neither.Out / "1.png").Text, "café");
}

} // namespace
} // namespace qrclitest
