// --read of photos of a printed sheet, made from a clean 12-piece series
// sheet with ImageMagick: turned, tilted, blurred, dim, noisy, JPEG and
// their combinations, each read with and without the second reader (zbar);
// a sheet with pieces cut out names them and their places; --text gives the
// data as UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli_test_support.h"
#include "image_input.h"
#include "photo_passes.h"
#include "piece_places.h"
#include "shell_command.h"
#include "sjis.h"
#include "straightened.h"
#include "symbol_search.h"

namespace qrclitest {
namespace {

namespace fs = std::filesystem;

// 1500 bytes of Shift_JIS kanji: 750 characters, kanji mode in every piece.
// A second text (other) for a second series of the same shape.
std::string KanjiData(bool other = false) {
  std::string sjis;
  for (int i = 0; sjis.size() < 1500; ++i) {
    const int lead = other ? 0x89 + i * 5 % 7 : 0x88 + i * 7 % 8;
    const int trail = other ? 0xA0 + i * 11 % 90 : 0x9F + i * 13 % 90;
    sjis += char(lead);
    sjis += char(trail);
  }
  return sjis;
}

int Parity(const std::string& bytes) {
  int parity = 0;
  for (const char c : bytes)
    parity ^= static_cast<unsigned char>(c);
  return parity;
}

// What the photo gives back: its records, with or without the second reader.
std::vector<qrread::TRecord> Records(const fs::path& photo, qrread::TSecondReader second) {
  const std::string bytes = qrtest::FileContents(photo);
  const qrread::TGreyPicture picture =
      qrread::DecodePicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return qrread::Assemble(qrread::FindSymbols(picture, photo.string(), 255, second));
}

// The record of the series whose pieces have this parity, if any was read.
std::optional<qrread::TRecord> SeriesOf(const std::vector<qrread::TRecord>& records, int parity) {
  for (const qrread::TRecord& r : records) {
    if (r.Parity == parity)
      return r;
  }
  return std::nullopt;
}

// The pieces of the sheet's series read from the photo.
int SheetPieces(const fs::path& photo, qrread::TSecondReader second) {
  const std::optional<qrread::TRecord> series =
      SeriesOf(Records(photo, second), Parity(KanjiData()));
  return series ? series->Count - int(series->Missing.size()) : 0;
}

class PhotoRead : public testing::Test {
protected:
  static void SetUpTestSuite() {
    Dir = new TTempDir;
    WriteFile(*Dir / "data.sjis", KanjiData());
    const TRun made =
        RunInProcess({"-i", (*Dir / "data.sjis").string(), "--count", "12", "-v", "6", "-l", "L",
                      "--pxmag", "4", "--column", "4", "-o", (*Dir / "sheet.png").string()});
    ASSERT_EQ(made.Exit, 0) << made.Err;
  }
  static void TearDownTestSuite() { delete Dir; }

  // The sheet through ImageMagick's convert with these operations.
  static fs::path Photo(const std::string& name, const std::string& operations) {
    const fs::path photo = *Dir / name;
    // A fixed seed: the same noise on every run.
    const std::string command = "convert -seed 1 '" + (*Dir / "sheet.png").string() +
                                "' -background white " + operations + " '" + photo.string() + "'";
    EXPECT_EQ(qrtest::RunCommand(command), 0) << command;
    return photo;
  }

  static TTempDir* Dir;
};
TTempDir* PhotoRead::Dir = nullptr;

// The pieces --read --partial --info found (its Index= line), as a count.
int PiecesRead(const TRun& run) {
  const std::string index = InfoValue(run, "Index");
  if (index == "(missing)")
    return 0;
  if (const std::size_t dash = index.find('-'); dash != std::string::npos)
    return std::stoi(index.substr(dash + 1)) - std::stoi(index.substr(0, dash)) + 1;
  return int(std::count(index.begin(), index.end(), ',')) + 1;
}

// The sheet is 784 x 672 pixels, 4 x 3 cells.
const std::string Tilt = "-virtual-pixel white -distort Perspective "
                         "'0,0 78,56 784,0 745,0 0,672 0,672 784,672 784,588'";
// A sheet photographed from low at its top left corner: the pieces there are
// drawn small and slanted, which zxing-cpp does not find but zbar does.
const std::string SteepTilt = "-virtual-pixel white -distort Perspective "
                              "'0,0 200,150 784,0 784,0 0,672 0,672 784,672 600,672'";

// The sheet 4 times as large, tilted as above, in a 4000 x 3000 photo.
const std::string Large = "-filter point -resize 400% ";
const std::string InFrame = " -gravity center -extent 4000x3000 ";
const std::string LargeTilt = "-virtual-pixel white -distort Perspective "
                              "'0,0 312,224 3136,0 2980,0 0,2688 0,2688 3136,2688 3136,2352'";
const std::string LargeSteepTilt = "-virtual-pixel white -distort Perspective "
                                   "'0,0 800,600 3136,0 3136,0 0,2688 0,2688 3136,2688 2400,2688'";

TEST_F(PhotoRead, EveryPieceOfTurnedTiltedBlurredAndDimPhotos) {
  struct TCase {
    const char* Name;
    std::string Operations;
    int LeastPieces; // 12: the series rebuilt; else what --read reads now, where zbar
                     // and zxing-cpp read none (all at once) or zbar 1 (lens)
  };
  const TCase cases[] = {
      {"clean", "", 12},
      {"turned 1", "-rotate 1", 12},
      {"turned 2", "-rotate 2", 12},
      {"turned 5", "-rotate 5", 12},
      {"turned 7", "-rotate 7", 12},
      {"turned 10", "-rotate 10", 12},
      {"turned 15", "-rotate 15", 12},
      {"turned 30", "-rotate 30", 12},
      {"turned 45", "-rotate 45", 12},
      {"noise", "-attenuate 0.5 +noise Gaussian", 12},
      {"jpeg 40", "-quality 40", 12},
      {"half size", "-resize 50%", 12},
      {"uneven light", "\\( -size 784x672 gradient:white-gray40 \\) -compose multiply -composite",
       12},
      {"blur 1.5", "-blur 0x1.5", 12},
      {"perspective", Tilt, 12},
      {"turned, blurred, noisy and JPEG",
       "-rotate 7 -blur 0x1 -attenuate 0.3 +noise Gaussian "
       "-quality 50",
       12},
      {"all at once",
       "-rotate 7 " + Tilt + " -blur 0x1.5 -attenuate 0.5 +noise Gaussian -quality 40", 8},
      {"steep perspective", SteepTilt, 12},
      {"lens (barrel)", "-distort Barrel '0.0 0.0 -0.1 1.1'", 9},
      // A 12-megapixel photo is read made smaller once its modules are known.
      {"12 megapixels, turned, tilted, blurred and noisy",
       Large + InFrame + "-rotate 5 " + LargeTilt + InFrame +
           "-blur 0x4 -attenuate 0.5 +noise Gaussian -quality 80",
       12},
      {"12 megapixels, steep perspective",
       Large + LargeSteepTilt + InFrame + "-blur 0x2 -quality 80", 12},
  };
  const std::string data = KanjiData();
  int index = 0;
  std::cout << "| picture | pieces read | without zbar |\n|---|---|---|\n";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool jpeg = c.Operations.find("-quality") != std::string::npos;
    const fs::path photo =
        Photo("photo" + std::to_string(index++) + (jpeg ? ".jpg" : ".png"), c.Operations);
    const TRun partial = RunInProcess(
        {"--read", photo.string(), "--partial", "--info", "-o", (*Dir / "partial.bin").string()});
    EXPECT_GE(PiecesRead(partial), c.LeastPieces) << partial.Err;
    // The second reader only ever adds to what the first one reads.
    const int firstOnly = SheetPieces(photo, qrread::TSecondReader::None);
    EXPECT_GE(PiecesRead(partial), firstOnly);
    std::cout << "| " << c.Name << " | " << PiecesRead(partial) << " | " << firstOnly << " |\n";
    if (c.LeastPieces == 12) {
      const TRun whole = RunInProcess({"--read", photo.string()});
      EXPECT_EQ(whole.Exit, 0) << whole.Err;
      EXPECT_TRUE(whole.Out == data) << "the series rebuilt";
    }
  }
}

TEST_F(PhotoRead, PiecesCutOutAreNamedWithTheirPlaces) {
  const std::string cut = "-fill white -draw 'rectangle 196,224 392,448' "
                          "-draw 'rectangle 0,448 195,672'";
  for (const char* turn : {"", "-rotate 3 "}) {
    SCOPED_TRACE(turn);
    const fs::path photo = Photo("cut.png", cut + " " + turn);
    const TRun run = RunInProcess(
        {"--read", photo.string(), "--partial", "--info", "-o", (*Dir / "part.bin").string()});
    EXPECT_EQ(run.Exit, 3);
    EXPECT_EQ(InfoValue(run, "Missing"), "6 (row 2, column 2 of " + photo.string() +
                                             "), 9 (row 3, column 1 of " + photo.string() + ")");
  }
}

// The pieces zbar finds are read by zxing-cpp from their areas drawn
// upright, and checked as any other: a piece of another series (another
// parity) in the sheet's place is named in a series of its own, never joined.
TEST_F(PhotoRead, TheSecondReaderFindsWhatTheFirstLeftAndChecksIt) {
  const fs::path steep = Photo("steep.png", SteepTilt);
  EXPECT_LT(SheetPieces(steep, qrread::TSecondReader::None), 12) << "the case needs zbar";
  const std::optional<qrread::TRecord> sheet =
      SeriesOf(Records(steep, qrread::TSecondReader::Zbar), Parity(KanjiData()));
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->Complete()) << sheet->Problem();
  EXPECT_EQ(sheet->Bytes, KanjiData());

  // Piece 2 (the second cell of the top row) from a sheet of the other text.
  WriteFile(*Dir / "other.sjis", KanjiData(true));
  ASSERT_EQ(
      RunInProcess({"-i", (*Dir / "other.sjis").string(), "--count", "12", "-v", "6", "-l", "L",
                    "--pxmag", "4", "--column", "4", "-o", (*Dir / "other.png").string()})
          .Exit,
      0);
  const fs::path mixed = Photo("mixed.png", "\\( '" + (*Dir / "other.png").string() +
                                                "' -crop 196x224+196+0 +repage \\) -geometry "
                                                "+196+0 -composite " +
                                                SteepTilt);
  const int otherParity = Parity(KanjiData(true));
  EXPECT_FALSE(SeriesOf(Records(mixed, qrread::TSecondReader::None), otherParity))
      << "the case needs zbar";
  const std::vector<qrread::TRecord> records = Records(mixed, qrread::TSecondReader::Zbar);
  const std::optional<qrread::TRecord> own = SeriesOf(records, Parity(KanjiData()));
  const std::optional<qrread::TRecord> stray = SeriesOf(records, otherParity);
  ASSERT_TRUE(own && stray);
  EXPECT_EQ(own->Missing, std::vector<int>{2});
  EXPECT_EQ(stray->Missing, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(own->Bytes.find(stray->Bytes), std::string::npos) << "the stray piece not joined";
}

TEST_F(PhotoRead, TextIsWrittenAsUtf8) {
  const fs::path sheet = *Dir / "sheet.png";
  const TRun text = RunInProcess({"--read", sheet.string(), "--text"});
  EXPECT_EQ(text.Exit, 0) << text.Err;
  EXPECT_EQ(text.Out, qr::ShiftJisToUtf8(KanjiData()));
  EXPECT_EQ(RunInProcess({"--read", sheet.string()}).Out, KanjiData()) << "bytes by default";

  ASSERT_EQ(
      RunInProcess({"naïve café", "--charset", "utf8", "-o", (*Dir / "utf8.png").string()}).Exit,
      0);
  EXPECT_EQ(RunInProcess({"--read", "--text", (*Dir / "utf8.png").string()}).Out, "naïve café");
  EXPECT_EQ(RunInProcess({"--text", "x"}).Exit, 2) << "--text is for --read";
}

// A slanted square drawn upright: its corners land on the upright square's,
// whichever way round they are given, never mirrored; what lies inside the
// quadrilateral fills the square and the margin is what lies around it.
TEST(SlantedSquare, DrawnUprightNeverMirrored) {
  const std::array<int, 8> clockwise = {100, 50, 300, 80, 280, 260, 90, 240};
  const std::array<int, 8> otherWay = {100, 50, 90, 240, 280, 260, 300, 80};
  // The quadrilateral painted white on black, then the other way round.
  qrread::TGreyPicture picture{400, 320, std::vector<std::uint8_t>(400 * 320, 0)};
  qrread::TReadSymbol quad;
  quad.Corners = clockwise;
  qrread::PaintOut(picture, quad);
  for (std::uint8_t& v : picture.Pixels)
    v = 255 - v;
  for (const auto& corners : {clockwise, otherWay}) {
    const std::optional<qrread::TSlantedSquare> square = qrread::TSlantedSquare::Fit(corners);
    ASSERT_TRUE(square);
    const double m = square->Margin(), far = m + square->Side();
    const qrread::TPicturePoint at[] = {square->At(m, m), square->At(far, m), square->At(far, far),
                                        square->At(m, far)};
    // Given the other way round, the corners are taken the same way round.
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(at[k].X, clockwise[2 * k], 1e-6) << k;
      EXPECT_NEAR(at[k].Y, clockwise[2 * k + 1], 1e-6) << k;
    }
    const qrread::TGreyPicture upright = qrread::Straightened(picture, *square);
    ASSERT_EQ(upright.Width, square->Side() + 2 * square->Margin());
    const auto pixel = [&](int x, int y) {
      return upright.Pixels[std::size_t(y) * std::size_t(upright.Width) + std::size_t(x)];
    };
    const int inner = square->Margin() + 3, outer = square->Margin() + square->Side() - 4;
    EXPECT_EQ(pixel(inner, inner), 0);
    EXPECT_EQ(pixel(outer, outer), 0);
    EXPECT_EQ(pixel(inner, outer), 0);
    EXPECT_EQ(pixel(square->Margin() / 2, outer), 255);
    EXPECT_EQ(pixel(upright.Width - 2, inner), 255);
  }
  // Three corners on a line, and corners that cross, make no quadrilateral.
  EXPECT_FALSE(qrread::TSlantedSquare::Fit({0, 0, 50, 50, 100, 100, 0, 100}));
  EXPECT_FALSE(qrread::TSlantedSquare::Fit({0, 0, 100, 100, 100, 0, 0, 100}));
}

// A picture made smaller: each pixel the mean (rounded down) of the block of
// pixels it covers, the blocks as even as the sizes allow and none left out.
TEST(Shrunk, EachPixelTheMeanOfTheBlockItCovers) {
  struct TCase {
    int Width, Height;
    std::vector<double> Factors;
  };
  // The last blocks of the large picture have more pixels than a mean is
  // worked out by multiplication for.
  const TCase cases[] = {{37, 23, {1.0, 0.75, 0.5, 0.35, 0.1, 0.01}}, {300, 260, {0.3, 0.003}}};
  for (const TCase& c : cases) {
    const int width = c.Width, height = c.Height;
    qrread::TGreyPicture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i)
      picture.Pixels.push_back(std::uint8_t(i * 97 % 251));
    for (const double factor : c.Factors) {
      SCOPED_TRACE(testing::Message() << width << " x " << height << " by " << factor);
      const qrread::TGreyPicture small = qrread::Shrunk(picture, factor);
      ASSERT_EQ(small.Width, std::max(1, int(std::lround(width * factor))));
      ASSERT_EQ(small.Height, std::max(1, int(std::lround(height * factor))));
      for (int y = 0; y < small.Height; ++y) {
        for (int x = 0; x < small.Width; ++x) {
          const int x0 = x * width / small.Width, x1 = (x + 1) * width / small.Width;
          const int y0 = y * height / small.Height, y1 = (y + 1) * height / small.Height;
          int sum = 0;
          for (int sy = y0; sy < y1; ++sy) {
            for (int sx = x0; sx < x1; ++sx)
              sum += picture.Pixels[std::size_t(sy * width + sx)];
          }
          ASSERT_EQ(small.Pixels[std::size_t(y * small.Width + x)], sum / ((x1 - x0) * (y1 - y0)))
              << x << ", " << y;
        }
      }
    }
  }
}

// Grids of found pieces with pieces missing, as a sheet lays them out in
// rows of `columns`, turned by an angle (and mirrored: the first column on
// the right, each symbol's corners the other way round): each missing
// piece's row and column.
TEST(PiecePlaces, FittedToTheFoundPieces) {
  struct TCase {
    const char* Name;
    int Count, Columns;
    double Degrees;
    std::vector<int> Missing; // 1-based
    bool Mirrored = false;
  };
  const TCase cases[] = {
      {"4 columns", 12, 4, 0, {6, 9}},
      {"4 columns turned 30 degrees", 12, 4, 30, {1, 12}},
      {"one row", 5, 16, 0, {3}},
      {"one column", 4, 1, 10, {2, 4}},
      {"3 columns, the last row short", 8, 3, -20, {5, 7}},
      {"4 columns mirrored", 12, 4, 0, {6, 9}, true},
      {"8 columns mirrored, turned 15 degrees", 16, 8, 15, {2, 14}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const double turn = c.Degrees * std::acos(-1.0) / 180, cosine = std::cos(turn),
                 sine = std::sin(turn);
    const double side = 100, cell = 130;
    std::vector<std::optional<qrread::TFoundSymbol>> pieces(std::size_t(c.Count));
    for (int k = 0; k < c.Count; ++k) {
      if (std::find(c.Missing.begin(), c.Missing.end(), k + 1) != c.Missing.end())
        continue;
      qrread::TFoundSymbol s;
      s.SequenceIndex = k;
      s.Source = "photo";
      const double left = 50 + (k % c.Columns) * cell, top = 40 + (k / c.Columns) * cell;
      const double corners[4][2] = {
          {left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}};
      for (int p = 0; p < 4; ++p) {
        const double x = c.Mirrored ? 2000 - corners[p][0] : corners[p][0];
        s.Corners[std::size_t(2 * p)] = int(std::lround(x * cosine - corners[p][1] * sine + 300));
        s.Corners[std::size_t(2 * p + 1)] = int(std::lround(x * sine + corners[p][1] * cosine));
      }
      pieces[std::size_t(k)] = s;
    }
    const std::vector<qrread::TPiecePlace> places = qrread::MissingPlaces(pieces, c.Missing);
    ASSERT_EQ(places.size(), c.Missing.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].Piece, c.Missing[i]);
      EXPECT_EQ(places[i].Row, (c.Missing[i] - 1) / c.Columns + 1) << c.Missing[i];
      EXPECT_EQ(places[i].Column, (c.Missing[i] - 1) % c.Columns + 1) << c.Missing[i];
    }
  }
}

} // namespace
} // namespace qrclitest
