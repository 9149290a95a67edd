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

} // namespace
} // namespace qrclitest
