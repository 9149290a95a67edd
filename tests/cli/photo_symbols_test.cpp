// --read of photos holding symbols that belong to no series: sheets of
// independent pieces (--mode plus) tilted, bent by a lens and in uneven
// light, each piece read and never fewer than zbar reads; a mirrored and a
// light-on-dark symbol; a symbol whose finder patterns show but whose data
// cannot be read is said to be there; a piece missing from one photo of a
// half sheet is placed in the photo that shows its neighbours; and --split
// names its files so that the record's number and the series' size are
// not mistaken for each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "shell_command.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

// Letters and digits only, so zbarimg's lines cannot break inside a
// record; no two pieces alike.
std::string PlusData(int pieces) {
  std::string data;
  std::uint32_t state = 12345;
  while (int(data.size()) < pieces * 40) {
    state = state * 1103515245u + 12345u;
    data += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[(state >> 16) % 36];
  }
  return data;
}

// The records of a framed --read output: each one's bytes.
std::vector<std::string> FramedRecords(const std::string& out) {
  std::vector<std::string> records;
  for (std::size_t at = out.find("Length="); at != std::string::npos;
       at = out.find("Length=", at)) {
    const std::size_t end = out.find('\n', at);
    const std::size_t length = std::stoul(out.substr(at + 7, end - at - 7));
    records.push_back(out.substr(end + 1, length));
    at = end + 1 + length;
  }
  return records;
}

// The symbols zbarimg decodes in the picture.
int ZbarCount(const fs::path& picture) {
  const fs::path out = picture.string() + ".zbar";
  qrtest::RunCommand("zbarimg -q '" + picture.string() + "' >'" + out.string() + "'");
  const std::string text = FileContents(out);
  int n = 0;
  for (std::size_t at = text.find("QR-Code:"); at != std::string::npos;
       at = text.find("QR-Code:", at + 1))
    ++n;
  return n;
}

class PhotoSymbols : public testing::Test {
protected:
  static void SetUpTestSuite() { Dir = new TTempDir; }
  static void TearDownTestSuite() { delete Dir; }

  // A picture made by qrmaker-cli with these options.
  static fs::path Made(const std::string& name, std::vector<std::string> options) {
    const fs::path file = *Dir / name;
    options.insert(options.end(), {"-o", file.string()});
    const TRun made = RunInProcess(options);
    EXPECT_EQ(made.Exit, 0) << made.Err;
    return file;
  }

  // The picture through ImageMagick's convert with these operations.
  static fs::path Photo(const fs::path& from, const std::string& name,
                        const std::string& operations) {
    const fs::path photo = *Dir / name;
    const std::string command = "convert -seed 1 '" + from.string() +
                                "' -background white -virtual-pixel white " + operations + " '" +
                                photo.string() + "'";
    EXPECT_EQ(qrtest::RunCommand(command), 0) << command;
    return photo;
  }

  static TTempDir* Dir;
};
TTempDir* PhotoSymbols::Dir = nullptr;

TEST_F(PhotoSymbols, EveryPieceOfAPlusSheetNeverFewerThanZbar) {
  struct TSheet {
    int Pieces, Columns, Version;
  };
  struct TView {
    const char* Name;
    std::string Operations;
  };
  const TView views[] = {
      {"clean", ""},
      {"tilted", "-distort Perspective '0,0 %[fx:w*0.1],0 %w,0 %[fx:w*0.9],0 0,%h 0,%h "
                 "%w,%h %w,%[fx:h*0.8]'"},
      {"turned and tilted", "-rotate 8 -distort Perspective '0,0 %[fx:w*0.1],%[fx:h*0.1] %w,0 "
                            "%w,0 0,%h 0,%h %w,%h %[fx:w*0.9],%h'"},
      {"lens (barrel)", "-distort Barrel '0.0 0.0 -0.08 1.08'"},
      {"uneven light", "\\( +clone -sparse-color Barycentric '0,0 white %w,%h gray35' \\) "
                       "-compose multiply -composite"},
      {"all at once", "-rotate 5 -distort Barrel '0.0 0.0 -0.06 1.06' "
                      "\\( +clone -sparse-color Barycentric '0,0 white %w,%h gray40' \\) "
                      "-compose multiply -composite -blur 0x1 -attenuate 0.3 +noise Gaussian "
                      "-quality 70"},
  };
  for (const TSheet sheet : {TSheet{12, 4, 3}, TSheet{30, 6, 2}}) {
    const std::string data = PlusData(sheet.Pieces);
    WriteFile(*Dir / "plus.txt", data);
    const fs::path made =
        Made("plus" + std::to_string(sheet.Pieces) + ".png",
             {"-i", (*Dir / "plus.txt").string(), "--mode", "plus", "--count",
              std::to_string(sheet.Pieces), "--column", std::to_string(sheet.Columns), "-v",
              std::to_string(sheet.Version), "--pxmag", "3"});
    for (const TView& view : views) {
      SCOPED_TRACE(std::string(view.Name) + ", " + std::to_string(sheet.Pieces) + " pieces");
      const bool jpeg = view.Operations.find("-quality") != std::string::npos;
      const fs::path photo = Photo(made,
                                   "plus" + std::to_string(sheet.Pieces) + "-" +
                                       std::to_string(&view - views) + (jpeg ? ".jpg" : ".png"),
                                   view.Operations);
      const TRun run = RunInProcess({"--read", photo.string()});
      const std::vector<std::string> records = FramedRecords(run.Out);
      // Nothing wrong: every record one of the pieces, none twice, the
      // pieces together the data.
      std::set<std::string> pieces(records.begin(), records.end());
      EXPECT_EQ(pieces.size(), records.size()) << "a piece read twice";
      std::size_t length = 0;
      for (const std::string& r : records) {
        EXPECT_NE(data.find(r), std::string::npos) << r;
        length += r.size();
      }
      const int zbar = ZbarCount(photo);
      std::cout << view.Name << ", " << sheet.Pieces << " pieces: " << records.size()
                << " read, zbar " << zbar << "; " << run.Err << "\n";
      EXPECT_EQ(int(records.size()), sheet.Pieces) << run.Err;
      EXPECT_EQ(length, data.size());
      EXPECT_GE(int(records.size()), zbar);
      EXPECT_EQ(run.Exit, 0) << run.Err;
    }
  }
}

// A symbol seen through glass (mirrored), a light-on-dark one, and both
// turned: each read whole, where zbar reads the mirrored one only.
TEST_F(PhotoSymbols, MirroredAndLightOnDarkSymbolsAreRead) {
  const std::string text = "seen from behind 0123";
  const fs::path plain = Made("plain.png", {"--pxmag", "4", text});
  const fs::path mirrored = Made("mirrored.png", {"--reverse", "--pxmag", "4", text});
  struct TCase {
    const char* Name;
    fs::path From;
    std::string Operations;
  };
  const TCase cases[] = {
      {"mirrored", mirrored, ""},
      {"mirrored, turned and tilted", mirrored,
       "-rotate 20 -distort Perspective '0,0 %[fx:w*0.1],0 %w,0 %w,0 0,%h 0,%h %w,%h "
       "%[fx:w*0.9],%h'"},
      {"light on dark", plain, "-negate"},
      {"light on dark, turned a third of a right angle", plain,
       "-negate -background black -rotate 33"},
      {"light on dark, turned and blurred", plain,
       "-negate -background black -rotate 33 -blur 0x1 -quality 80"},
      {"mirrored light on dark", mirrored, "-negate -background black -rotate 7"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool jpeg = c.Operations.find("-quality") != std::string::npos;
    const fs::path photo =
        Photo(c.From, "view" + std::to_string(&c - cases) + (jpeg ? ".jpg" : ".png"), c.Operations);
    const TRun run = RunInProcess({"--read", photo.string()});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out, text);
  }
}

// A symbol whose finder patterns show but whose data is blotted out is said
// to be there (exit 3, Unread= with --info), and the symbol beside it is
// still written; a picture of readable symbols says nothing of the kind.
TEST_F(PhotoSymbols, SymbolsSeenButNotReadAreSaid) {
  WriteFile(*Dir / "two.txt", "first piece of two, second piece of two");
  const fs::path two = Made("two.png", {"-i", (*Dir / "two.txt").string(), "--mode", "plus",
                                        "--count", "2", "--pxmag", "4"});
  const TRun clean = RunInProcess({"--read", "--info", two.string()});
  EXPECT_EQ(clean.Exit, 0) << clean.Err;
  EXPECT_EQ(InfoValue(clean, "Unread"), "(missing)");
  // The second symbol's middle painted grey (the picture is 264 x 160): its
  // finder patterns and timing patterns stay.
  const fs::path blotted =
      Photo(two, "blotted.png", "-fill gray50 -draw 'rectangle 180,70 225,110'");
  const TRun run = RunInProcess({"--read", "--info", blotted.string()});
  EXPECT_EQ(run.Exit, 3);
  EXPECT_NE(run.Err.find(blotted.string() + ": 1 symbol seen but not read"), std::string::npos)
      << run.Err;
  EXPECT_EQ(InfoValue(run, "Unread"), "1 (" + blotted.string() + ")");
  EXPECT_NE(run.Out.find("first piece of two"), std::string::npos) << "the readable one written";
}

// A half sheet in each of two photos, a piece cut out of the right-hand one:
// it is placed in that photo, which shows the pieces round it, not in the
// one with more pieces. In a mirrored sheet the first column is on the right.
TEST_F(PhotoSymbols, MissingPiecesArePlacedInThePhotoThatShowsTheirNeighbours) {
  std::string data;
  for (int i = 0; data.size() < 1500; ++i)
    data += char('a' + i * 7 % 26);
  WriteFile(*Dir / "half.txt", data);
  const std::vector<std::string> sheet = {"-i",       (*Dir / "half.txt").string(),
                                          "--mode",   "connect",
                                          "--count",  "16",
                                          "--column", "8",
                                          "-v",       "5",
                                          "-l",       "L",
                                          "--pxmag",  "3"};
  const fs::path whole = Made("half.png", sheet);
  std::vector<std::string> mirrorOptions = sheet;
  mirrorOptions.push_back("--reverse");
  const fs::path mirrored = Made("half-mirrored.png", mirrorOptions);
  // Cells of 135 x 163 pixels, 8 a row.
  const fs::path left = Photo(whole, "left.png", "-crop 540x326+0+0 +repage");
  const fs::path right = Photo(whole, "right.png",
                               "-crop 540x326+540+0 +repage -fill white "
                               "-draw 'rectangle 135,0 270,160' -rotate 3");
  const TRun halves = RunInProcess({"--read", "--partial", "--info", "-o",
                                    (*Dir / "halves.bin").string(), left.string(), right.string()});
  EXPECT_EQ(halves.Exit, 3);
  EXPECT_EQ(InfoValue(halves, "Missing"), "6 (row 1, column 6 of " + right.string() + ")");
  const fs::path cut =
      Photo(mirrored, "mirrored-cut.png", "-fill white -draw 'rectangle 270,0 405,160'");
  const TRun mirror = RunInProcess(
      {"--read", "--partial", "--info", "-o", (*Dir / "mirror.bin").string(), cut.string()});
  EXPECT_EQ(InfoValue(mirror, "Missing"), "6 (row 1, column 6 of " + cut.string() + ")");
}

} // namespace
} // namespace qrclitest
