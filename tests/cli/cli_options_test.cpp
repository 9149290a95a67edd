/*
 * Checks how the qrmaker-cli command line is read and how errors, help and version are reported.
 * Accepted lines go straight to ParseOptions through ExpectParsed, which compares the result with
 * default settings changed by the case. Rejected lines, --help and --version go through
 * RunInProcess, so the text and exit status are tested as a user meets them. Two tests walk
 * OptionTable() and hold the help text and the pages in docs/ against it, so a new option must be
 * written up before they pass. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cli_options.h"
#include "cli_test_support.h"
#include "option_table.h"

namespace qrcli {
namespace {

// Quotes each argument so that an empty one stays visible in a failure trace: {"--comment-down",
// ""} becomes '--comment-down' ''. Testing s for emptiness finds the first argument, which works
// because even an empty argument adds two quotes.
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args)
    s += (s.empty() ? "'" : " '") + a + "'";
  return s;
}

// A command line that must parse. Expect edits a default TCliOptions in place, so a case names
// just the settings that its arguments change.
struct TGoodCase {
  std::vector<std::string> Args;
  std::function<void(TCliOptions&)> Expect; // how the result differs from the defaults
};

// Compares whole settings through operator==, not just the one a case is about, so an option that
// also disturbs another compared setting fails. EXPECT_TRUE does not print the two objects on a
// mismatch, hence the trace with the arguments.
void ExpectParsed(const TGoodCase& c) {
  SCOPED_TRACE(Joined(c.Args));
  TCliOptions expected;
  c.Expect(expected);
  // An exception becomes a failure of this one case. If it left the function it would end the
  // calling test, and the remaining rows of its table would go unchecked.
  try {
    EXPECT_TRUE(ParseOptions(c.Args) == expected);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

// After -- an argument is data even when it looks like an option, and a lone - is a TEXT, while
// --input keeps it as the file name. A request for help overrides the rest of the line: a -h b
// yields neither a Text nor the error about two TEXTs.
TEST(CliOptions, DataComesFromTextOrInput) {
  const TGoodCase cases[] = {
      {{"x"}, [](TCliOptions& o) { o.Text = "x"; }},
      {{""}, [](TCliOptions& o) { o.Text = ""; }},
      {{"-"}, [](TCliOptions& o) { o.Text = "-"; }},
      {{"--", "-v"}, [](TCliOptions& o) { o.Text = "-v"; }},
      {{"-i", "data.bin"}, [](TCliOptions& o) { o.InputFile = "data.bin"; }},
      {{"--input=-"}, [](TCliOptions& o) { o.InputFile = "-"; }},
      {{"--help"}, [](TCliOptions& o) { o.Help = true; }},
      {{"a", "-h", "b"}, [](TCliOptions& o) { o.Help = true; }},
      {{"--version"}, [](TCliOptions& o) { o.ShowVersion = true; }},
  };
  for (const TGoodCase& c : cases)
    ExpectParsed(c);
}

// Each case runs with the TEXT "x" after its options.
TEST(CliOptions, EveryOptionIsReadIntoItsSetting) {
  using O = TCliOptions;
  // Many numbers sit at the end of a range, such as 40 for -v; the table of bad lines holds values
  // just outside, such as 41. Names match in either case (h, Center, .BMP), a short option can
  // have its value attached (-v3), and the later of two settings wins: M then Q leaves Eclevel at
  // 2. A .pbm output leaves Pxmag at its default, unlike .bmp and .png, and an explicit --pxmag 1
  // is kept for a picture.
  const TGoodCase cases[] = {
      {{"--binary"}, [](O& o) { o.Binary = true; }},
      {{"-v", "40"}, [](O& o) { o.Version = 40; }},
      {{"-v3"}, [](O& o) { o.Version = 3; }},
      {{"--symversion=1"}, [](O& o) { o.Version = 1; }},
      {{"-l", "h"}, [](O& o) { o.Eclevel = 3; }},
      {{"--eclevel", "M", "-l", "Q"}, [](O& o) { o.Eclevel = 2; }},
      {{"--emode", "optimal"}, [](O& o) { o.Emode = EmodeOptimal; }},
      {{"--emode", "auto"}, [](O& o) { o.Emode = -1; }},
      {{"--check"}, [](O& o) { o.Check = true; }},
      {{"--terminal", "plain"}, [](O& o) { o.Terminal = TTerminalStyle::Plain; }},
      {{"--terminal=ansi"}, [](O& o) { o.Terminal = TTerminalStyle::Ansi; }},
      {{"-o", "a.pbm"},
       [](O& o) { o.OutputFile = "a.pbm", o.OutputFormat = qr::TFileFormat::Pbm; }},
      {{"--emode", "numeric"}, [](O& o) { o.Emode = 0; }},
      {{"--emode", "alnum"}, [](O& o) { o.Emode = 1; }},
      {{"--emode", "byte"}, [](O& o) { o.Emode = 2; }},
      {{"--emode", "kanji"}, [](O& o) { o.Emode = 3; }},
      {{"--masktype", "auto"}, [](O& o) { o.Masktype = -1; }},
      {{"--masktype", "7"}, [](O& o) { o.Masktype = 7; }},
      {{"--mode", "single", "--count", "1"}, [](O& o) { o.Mode = qr::qrSingle, o.Count = 1; }},
      {{"--mode", "connect", "--count", "16"}, [](O& o) { o.Mode = qr::qrConnect, o.Count = 16; }},
      {{"--mode", "plus", "--count", "1024"}, [](O& o) { o.Mode = qr::qrPlus, o.Count = 1024; }},
      {{"--count", "5"}, [](O& o) { o.Count = 5; }},
      {{"--pxmag", "10"}, [](O& o) { o.Pxmag = 10; }},
      {{"--pbm", "--info"}, [](O& o) { o.Pbm = o.Info = true; }},
      // A picture's modules are 4 pixels unless a size is given.
      {{"-o", "a.BMP"},
       [](O& o) { o.OutputFile = "a.BMP", o.OutputFormat = qr::TFileFormat::Bmp, o.Pxmag = 4; }},
      {{"--output=d.d/b.png"},
       [](O& o) {
         // The dot in the directory name must not be taken for the start of the ending, which
         // decides the format.
         o.OutputFile = "d.d/b.png", o.OutputFormat = qr::TFileFormat::Png, o.Pxmag = 4;
       }},
      {{"--pxmag", "1", "-o", "a.png"},
       [](O& o) { o.OutputFile = "a.png", o.OutputFormat = qr::TFileFormat::Png, o.Pxmag = 1; }},
      {{"--angle", "270"}, [](O& o) { o.Angle = 270; }},
      {{"--reverse"}, [](O& o) { o.Reverse = true; }},
      {{"--column", "1024"}, [](O& o) { o.Column = 1024; }},
      {{"--comment-up", "上"}, [](O& o) { o.CommentUp = "上"; }},
      {{"--comment-down", ""}, [](O& o) { o.CommentDown = ""; }},
      {{"--comment-up-loc", "right"}, [](O& o) { o.CommentUpLoc = qr::locRight; }},
      {{"--comment-down-loc", "Center"}, [](O& o) { o.CommentDownLoc = qr::locCenter; }},
      {{"--numbering", "tail"}, [](O& o) { o.Numbering = qr::nbrTail; }},
      {{"--color", "12abEF"}, [](O& o) { o.SymbolColor = qr::RGBColor(0x12, 0xAB, 0xEF); }},
      {{"--back", "#FFFFFF"}, [](O& o) { o.BackColor = qr::clWhite; }},
      {{"--transparent"}, [](O& o) { o.Transparent = true; }},
      {{"--space-up", "0"}, [](O& o) { o.SpaceUp = 0; }},
      {{"--space-down", "1"}, [](O& o) { o.SpaceDown = 1; }},
      {{"--space-left", "2"}, [](O& o) { o.SpaceLeft = 2; }},
      {{"--space-right", "3"}, [](O& o) { o.SpaceRight = 3; }},
      {{"--left", "4"}, [](O& o) { o.Left = 4; }},
      {{"--top", "5"}, [](O& o) { o.Top = 5; }},
      {{"--font", "IPAGothic"}, [](O& o) { o.FontName = "IPAGothic"; }},
      {{"--font-size", "12"}, [](O& o) { o.FontSize = 12; }},
  };
  for (const TGoodCase& c : cases) {
    // Text is set after the case's own changes. Capturing c by reference works because c is an
    // element of cases and outlives withText, which lasts for one turn of the loop.
    TGoodCase withText{c.Args, [&c](O& o) {
                         c.Expect(o);
                         o.Text = "x";
                       }};
    // Coming last, the text also shows that a flag takes no value: if --binary consumed the next
    // argument, "x" would not arrive as Text.
    withText.Args.push_back("x");
    ExpectParsed(withText);
  }
}

// A command line that must be refused. Message leaves out the program name before it and the hint
// after it, which the test adds.
struct TBadCase {
  std::vector<std::string> Args;
  std::string Message;
};

// Each goes through the whole run: nothing on standard output, the message and
// a hint on standard error, exit status 2.
TEST(CliOptions, BadCommandLinesExitWithStatus2AndSayWhy) {
  // Messages give the long name even when the short one was typed: -v is reported as --symversion.
  // A number too large for a 32-bit int is reported as out of range with its original digits, not
  // wrapped. "+12345" has six characters but must fail, although common number parsers accept the
  // sign. The last rows check options against each other; --count 1 before --mode plus fails as
  // well, so the order of the two must not matter.
  const TBadCase cases[] = {
      {{"--bogus", "x"}, "unknown option '--bogus'"},
      {{"--bogus=1", "x"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-v"}, "--symversion needs a value"},
      {{"--pbm=yes", "x"}, "--pbm takes no value"},
      {{"--symversion=41", "x"}, "--symversion needs a whole number from 1 to 40, not '41'"},
      {{"-v", "0", "x"}, "--symversion needs a whole number from 1 to 40, not '0'"},
      {{"-v", "3a", "x"}, "--symversion needs a whole number from 1 to 40, not '3a'"},
      {{"-v", "", "x"}, "--symversion needs a whole number from 1 to 40, not ''"},
      {{"-v", "99999999999", "x"},
       "--symversion needs a whole number from 1 to 40, not '99999999999'"},
      {{"-l", "X", "x"}, "--eclevel needs one of L, M, Q, H, not 'X'"},
      {{"--emode", "kana", "x"},
       "--emode needs one of optimal, auto, numeric, alnum, byte, kanji, not 'kana'"},
      {{"--masktype", "8", "x"}, "--masktype needs auto or a whole number from 0 to 7, not '8'"},
      {{"--mode", "double", "x"}, "--mode needs one of single, connect, plus, not 'double'"},
      {{"--count", "0", "x"}, "--count needs a whole number from 1 to 1024, not '0'"},
      {{"--count", "1025", "x"}, "--count needs a whole number from 1 to 1024, not '1025'"},
      {{"--pxmag", "0", "x"}, "--pxmag needs a whole number from 1 to 10, not '0'"},
      {{"--pxmag", "11", "x"}, "--pxmag needs a whole number from 1 to 10, not '11'"},
      {{"--angle", "45", "x"}, "--angle needs one of 0, 90, 180, 270, not '45'"},
      {{"--column", "0", "x"}, "--column needs a whole number from 1 to 1024, not '0'"},
      {{"--numbering", "both", "x"},
       "--numbering needs one of none, head, tail, ifvoid, not 'both'"},
      {{"--comment-up-loc", "middle", "x"},
       "--comment-up-loc needs one of left, center, right, not 'middle'"},
      {{"--comment-down-loc", "", "x"},
       "--comment-down-loc needs one of left, center, right, not ''"},
      {{"--color", "red", "x"}, "--color needs a colour as six hex digits RRGGBB, not 'red'"},
      {{"--back", "12345", "x"}, "--back needs a colour as six hex digits RRGGBB, not '12345'"},
      {{"--color", "+12345", "x"}, "--color needs a colour as six hex digits RRGGBB, not '+12345'"},
      {{"--space-up", "-1", "x"}, "--space-up needs a whole number from 0 to 100000, not '-1'"},
      {{"--left", "x1", "x"}, "--left needs a whole number from 0 to 100000, not 'x1'"},
      {{"--font-size", "0", "x"}, "--font-size needs a whole number from 1 to 500, not '0'"},
      {{"-o", "out.jpg", "x"},
       "--output needs a file name ending in .bmp, .png, .pbm, .emf, .wmf, .svg, .pdf or .eps, not "
       "'out.jpg'"},
      {{"-o", "png", "x"},
       "--output needs a file name ending in .bmp, .png, .pbm, .emf, .wmf, .svg, .pdf or .eps, not "
       "'png'"},
      {{}, "no data: give a TEXT or --input FILE"},
      {{"--pbm"}, "no data: give a TEXT or --input FILE"},
      {{"a", "b"}, "more than one TEXT ('a', 'b'): quote a text that holds spaces"},
      {{"-i", "f", "x"}, "give either TEXT or --input, not both"},
      {{"--mode", "single", "--count", "3", "x"}, "--mode single takes --count 1, not 3"},
      {{"--mode", "connect", "--count", "17", "x"}, "--mode connect takes --count 2 to 16, not 17"},
      {{"--count", "1", "--mode", "plus", "x"}, "--mode plus takes --count 2 to 1024, not 1"},
  };
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(Joined(c.Args));
    const qrclitest::TRun run = qrclitest::RunInProcess(c.Args);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Out, "");
    // The whole stream is compared, so a second message or a changed hint fails too.
    EXPECT_EQ(run.Err,
              "qrmaker-cli: " + c.Message + "\nTry 'qrmaker-cli --help' for more information.\n");
  }
}

// Help is a successful run, so its text belongs on standard output and standard error stays empty.
// It also needs no data, whereas an empty command line ends with status 2.
TEST(CliOptions, HelpDocumentsEveryOptionOnStandardOutput) {
  const qrclitest::TRun run = qrclitest::RunInProcess({"--help"});
  EXPECT_EQ(run.Exit, 0);
  EXPECT_EQ(run.Err, "");
  // The names are written out here, not taken from OptionTable(), so a listed option that vanishes
  // from both the table and the help is still noticed. The comma in entries such as "-i," keeps
  // the short form from matching inside a long name like --input.
  for (const char* option : {"--input",
                             "--symversion",
                             "--eclevel",
                             "--emode",
                             "--masktype",
                             "--mode",
                             "--count",
                             "--binary",
                             "--pxmag",
                             "--pbm",
                             "--info",
                             "--output",
                             "--angle",
                             "--reverse",
                             "--column",
                             "--comment-up",
                             "--comment-down",
                             "--comment-up-loc",
                             "--comment-down-loc",
                             "--numbering",
                             "--color",
                             "--back",
                             "--transparent",
                             "--space-up",
                             "--space-down",
                             "--space-left",
                             "--space-right",
                             "--left",
                             "--top",
                             "--font",
                             "--font-size",
                             "--help",
                             "--version",
                             "-i,",
                             "-v,",
                             "-l,",
                             "-o,",
                             "-h,",
                             "Exit status"}) {
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
}

// The reference pages in docs/ are written by hand: every option of the
// table the program reads must be in them, with its short form.
TEST(CliOptions, TheReferenceNamesEveryOption) {
  std::string readme;
  // The pages are joined into one text, so an option counts as documented whichever of the four
  // describes it. A new reference page has to be added to this list before its text counts.
  for (const char* page : {"cli", "payloads", "batches-and-labels", "reading"})
    readme += qrtest::FileContents(std::string(QRMAKER_TEST_DATA) + "/../../docs/" + page + ".md");
  // Stops at once when nothing was read, instead of reporting each option of the table as missing.
  ASSERT_FALSE(readme.empty());
  for (const TOptionSpec& option : OptionTable()) {
    const std::string name = "--" + std::string(option.Long);
    EXPECT_NE(readme.find(name), std::string::npos) << name;
    // A Short of 0 marks an option without a short form. Otherwise the pages must show both forms
    // together in one fixed spelling, such as "-v, --symversion"; the two names apart from each
    // other do not count.
    if (option.Short != 0) {
      EXPECT_NE(readme.find(std::string("-") + option.Short + ", " + name), std::string::npos)
          << name;
    }
  }
}

TEST(CliOptions, HelpShowsEachOptionsAcceptedValues) {
  const std::string help = qrclitest::RunInProcess({"--help"}).Out;
  for (const TOptionSpec& option : OptionTable()) {
    const std::string values = AcceptedValues(option);
    // Options with no value list to show give an empty string. A search for an empty string
    // succeeds in any text, so checking them would prove nothing.
    if (!values.empty()) {
      EXPECT_NE(help.find(values), std::string::npos) << option.Long << ": " << values;
    }
  }
}

TEST(CliOptions, VersionIsTheProjectVersion) {
  const qrclitest::TRun run = qrclitest::RunInProcess({"--version"});
  EXPECT_EQ(run.Exit, 0);
  // Comparing the whole output means that nothing may follow the version line. The number comes
  // from QRMAKER_PROJECT_VERSION, so a new version needs no edit here.
  EXPECT_EQ(run.Out, std::string("qrmaker-cli ") + QRMAKER_PROJECT_VERSION + "\n");
}

} // namespace
} // namespace qrcli
