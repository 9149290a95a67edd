// The parts of --batch on their own: the line reader, the file names and
// the progress line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "batch_input.h"
#include "batch_progress.h"
#include "cli_errors.h"
#include "cli_test_support.h"
#include "output_names.h"

namespace qrcli {
namespace {

// What the tests compare of one line the reader returns. TooLong defaults to false, so an expected
// line can be written as {1, "a"}.
struct TReadLine {
  std::int64_t Number;
  std::string Text;
  bool TooLong = false;
  // Compares all three fields, so a line with the right text but the wrong number still fails, and
  // whole vectors can go to EXPECT_EQ.
  bool operator==(const TReadLine&) const = default;
};

// gtest finds this operator when a comparison fails and prints lines such as 3:'b' instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const TReadLine& line) {
  return out << line.Number << ":'" << line.Text << "'" << (line.TooLong ? " too long" : "");
}

// Reads the input to its end through "-", which takes the stream passed in instead of a file.
// Next() gives an empty result at the end, which stops the loop.
std::vector<TReadLine> ReadAll(const std::string& input, std::int64_t limit) {
  std::istringstream in(input);
  TBatchReader reader("-", in, limit);
  std::vector<TReadLine> lines;
  while (const auto line = reader.Next())
    lines.push_back({line->Number, line->Text, line->TooLong});
  // Line ends, skipped empty lines and dropped long lines must count as consumed too, or the total
  // falls short of the input size.
  EXPECT_EQ(reader.BytesConsumed(), std::int64_t(input.size()));
  return lines;
}

TEST(BatchReader, SplitsLinesAndKeepsTheirNumbers) {
  struct TCase {
    std::string Input;
    std::vector<TReadLine> Lines;
  };
  const std::string big(70000, 'x'); // longer than one read of the input
  const TCase cases[] = {
      {"", {}},
      {"\n\n", {}},
      {"a", {{1, "a"}}},
      {"a\n", {{1, "a"}}},
      {"a\nb", {{1, "a"}, {2, "b"}}},
      {"a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
      {"a\n\nb\n\r\n c", {{1, "a"}, {3, "b"}, {5, " c"}}}, // empty lines count, are skipped
      // A lone CR ends a line as LF and CRLF do, also where a read of the
      // input ends between the CR and the LF of a CRLF.
      {"a\rb\r\r\nc", {{1, "a"}, {2, "b"}, {4, "c"}}},
      {"\r\r", {}},
      {std::string(65535, 'x') + "\r\nb", {{1, std::string(65535, 'x')}, {2, "b"}}},
      {std::string("\0\xff\n", 3), {{1, std::string("\0\xff", 2)}}},
      {big + "\n" + big, {{1, big}, {2, big}}},
  };
  for (const TCase& c : cases) {
    // The input is cut to 20 characters because some cases hold 70,000 or more; PrintToString
    // shows control characters as escapes.
    SCOPED_TRACE(testing::PrintToString(c.Input.substr(0, 20)));
    EXPECT_EQ(ReadAll(c.Input, 100000), c.Lines);
  }
}

TEST(BatchReader, DropsLinesOverTheLimitButReadsOn) {
  EXPECT_EQ(ReadAll("12345\n123456\n1234567\nok", 6),
            (std::vector<TReadLine>{{1, "12345"}, {2, "123456"}, {3, "", true}, {4, "ok"}}));
  // The CR of a line end does not count.
  EXPECT_EQ(ReadAll("123456\r\n123456\r1234567\r", 6),
            (std::vector<TReadLine>{{1, "123456"}, {2, "123456"}, {3, "", true}}));
  // Longer than one read of the input, so the reader has to go on discarding over several reads
  // and still report each line just once.
  const std::string huge(200000, 'y');
  EXPECT_EQ(ReadAll(huge + "\r\n" + huge + "\n", 1000),
            (std::vector<TReadLine>{{1, "", true}, {2, "", true}}));
}

TEST(BatchReader, NamesAFileItCannotRead) {
  std::istringstream in;
  try {
    // A missing file throws from the constructor, before any line is asked for.
    TBatchReader reader("/nonexistent-dir/lines.txt", in, 10);
    FAIL() << "opened a file that does not exist";
  } catch (const EInputError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot read /nonexistent-dir/lines.txt: No such file or directory");
  }
  qrclitest::TTempDir dir;
  // A folder can be opened, so the constructor succeeds and the error comes with the first Next().
  // Joining with "" adds a trailing slash, which the message repeats.
  TBatchReader folder(dir / "", in, 10);
  try {
    folder.Next();
    FAIL() << "read lines from a folder";
  } catch (const EInputError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read " + (dir / "").string() + ": Is a directory");
  }
}

TEST(BatchReader, KnowsTheSizeOfARegularFile) {
  qrclitest::TTempDir dir;
  // The temporary stream closes at the end of this statement, so all 8 bytes are in the file
  // before the reader opens it.
  std::ofstream(dir / "lines.txt") << "one\ntwo\n";
  std::istringstream in;
  TBatchReader reader((dir / "lines.txt").string(), in, 10);
  EXPECT_EQ(reader.Size(), 8);
  reader.Next();
  // Counts the bytes of the lines handed out, here "one" and its LF, even if the reader has
  // already fetched more from the file.
  EXPECT_EQ(reader.BytesConsumed(), 4);
  // Standard input has no known size.
  EXPECT_EQ(TBatchReader("-", in, 10).Size(), std::nullopt);
}

TEST(OutputNames, ALineNumberFillsThePattern) {
  EXPECT_EQ(NameOfLine("label-{n}.png", 12), "label-12.png");
  EXPECT_EQ(NameOfLine("out/{n}/{n}.svg", 3), "out/3/3.svg");
  // This number does not fit in 32 bits.
  EXPECT_EQ(NameOfLine("{n}", 9876543210), "9876543210");
}

// An existing folder is recognised with or without a trailing slash and gets no second one; a
// folder that does not exist yet needs the slash to be taken as one.
TEST(OutputNames, APatternOrAFolderBecomesThePattern) {
  qrclitest::TTempDir dir;
  const std::string folder = (dir / "labels").string();
  std::filesystem::create_directory(folder);
  struct TCase {
    std::string Output;
    std::string Pattern;
  };
  const TCase cases[] = {
      {"label-{n}.png", "label-{n}.png"},    {"a/b/{n}-{n}.svg", "a/b/{n}-{n}.svg"},
      {folder, folder + "/{n}.png"},         {folder + "/", folder + "/{n}.png"},
      {"new-folder/", "new-folder/{n}.png"}, {"/", "/{n}.png"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(BatchNamePattern(c.Output), c.Pattern) << c.Output;
  // A pattern without a slash lies in the current folder, and one directly under the root keeps
  // "/" rather than becoming empty.
  EXPECT_EQ(FolderOfPattern("label-{n}.png"), ".");
  EXPECT_EQ(FolderOfPattern("/{n}.png"), "/");
  EXPECT_EQ(FolderOfPattern("a/b/{n}.png"), "a/b");
}

TEST(OutputNames, APatternThatCouldOverwriteOrMisnameIsRefused) {
  struct TCase {
    std::string Output;
    std::string Message;
  };
  const TCase cases[] = {
      {"label.png", "--output with --batch needs {n}, the line number, in the file name (as in "
                    "label-{n}.png) or a folder, not 'label.png'"},
      {"", "--output with --batch needs {n}, the line number, in the file name (as in "
           "label-{n}.png) or a folder, not ''"},
      {"{n}/label.png", "--output pattern '{n}/label.png': {n} goes in the file name, not in the "
                        "folder"},
      {"label-{N}.png", "--output pattern 'label-{N}.png': the only field is {n}, the line "
                        "number, or {n:05} for it padded with zeros to 5 digits; no "
                        "other '{' or '}'"},
      {"label-{n}}.png", "--output pattern 'label-{n}}.png': the only field is {n}, the line "
                         "number, or {n:05} for it padded with zeros to 5 digits; no "
                         "other '{' or '}'"},
      {"label-{n.png", "--output pattern 'label-{n.png': the only field is {n}, the line "
                       "number, or {n:05} for it padded with zeros to 5 digits; no "
                       "other '{' or '}'"},
  };
  for (const TCase& c : cases) {
    try {
      BatchNamePattern(c.Output);
      // Unlike FAIL, this does not leave the test, so the remaining patterns are still tried.
      ADD_FAILURE() << "accepted " << c.Output;
    } catch (const EUsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
}

TEST(BatchProgress, ShowsOnlyOnATerminalAndClearsItself) {
  std::ostringstream quiet;
  // With a delay of zero, only the false for the terminal can keep this one silent.
  TBatchProgress off(quiet, false, 100, std::chrono::milliseconds(0));
  off.Update(5, 50);
  off.Clear();
  EXPECT_EQ(quiet.str(), "");

  std::ostringstream shown;
  TBatchProgress on(shown, true, 200, std::chrono::milliseconds(0));
  on.Update(12, 50);
  // The percentage comes from bytes, not lines: 50 of 200 is 25%.
  EXPECT_EQ(shown.str(), "\rqrmaker-cli: 12 lines done, 25%");
  on.Clear();
  // Clearing overwrites the text with as many spaces as it has characters, 31 here without the
  // leading CR, and returns the cursor to the line start.
  EXPECT_EQ(shown.str(), "\rqrmaker-cli: 12 lines done, 25%\r" + std::string(31, ' ') + "\r");

  // A short batch ends before the line would appear.
  std::ostringstream brief;
  // No delay is given, so the default applies and Update comes too early to draw; Clear must then
  // write nothing either.
  TBatchProgress late(brief, true, std::nullopt);
  late.Update(3, 10);
  late.Clear();
  EXPECT_EQ(brief.str(), "");
}

} // namespace
} // namespace qrcli
