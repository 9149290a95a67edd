// The job the options describe, and the symbols and pictures made from it
// with the encoder and the sheet drawing alone: the same as the picture
// component makes and draws with the same settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli_options.h"
#include "data_input.h"
#include "made_symbols.h"
#include "memory_bitmap.h"
#include "memory_graphics_factory.h"
#include "picture_output.h"
#include "qrcode.h"
#include "recorded_metafile.h"
#include "symbol_job.h"
#include "temp_dir.h"
#include "terminal_drawing.h"

namespace qrclitest {
namespace {

// Parses the words as given, with no program name in front, and builds the job from the result, so
// the expectations in both option tests cover the parser and JobOf together.
qrcli::TSymbolJob Job(const std::vector<std::string>& args) {
  return qrcli::JobOf(qrcli::ParseOptions(args));
}

// Mode and count as a series takes them, and the segment rule --emode names.
TEST(SymbolJob, EncodingFromTheOptions) {
  struct TCase {
    std::vector<std::string> Args;
    qr::TQRMode Mode;
    int Count;
    // -1 stands for no single forced mode. It is expected for the default, for auto and for
    // optimal alike, so only Segmentation tells auto (sgRule) from the other two.
    int Emode;
    qr::TSegmentation Segmentation;
  };
  // Without --count the expected count follows the mode: 1 for single, 2 for connect and plus. A
  // count that is given passes through unchanged, such as 300 with plus, and 5 leaves the mode at
  // single here.
  const TCase cases[] = {
      {{"x"}, qr::qrSingle, 1, -1, qr::sgOptimal},
      {{"--mode", "connect", "x"}, qr::qrConnect, 2, -1, qr::sgOptimal},
      {{"--mode", "plus", "x"}, qr::qrPlus, 2, -1, qr::sgOptimal},
      {{"--mode", "plus", "--count", "300", "x"}, qr::qrPlus, 300, -1, qr::sgOptimal},
      {{"--count", "5", "x"}, qr::qrSingle, 5, -1, qr::sgOptimal}, // the division makes it connect
      {{"--emode", "auto", "x"}, qr::qrSingle, 1, -1, qr::sgRule},
      {{"--emode", "kanji", "x"}, qr::qrSingle, 1, qr::miKanji, qr::sgRule},
      {{"--emode", "optimal", "x"}, qr::qrSingle, 1, -1, qr::sgOptimal},
  };
  for (const TCase& c : cases) {
    const qrcli::TEncoding e = Job(c.Args).Encoding;
    // The label is only the first argument, so the cases that begin with --emode or --mode share
    // one; the differing values tell them apart.
    EXPECT_EQ(e.Mode, c.Mode) << c.Args[0];
    EXPECT_EQ(e.Count, c.Count) << c.Args[0];
    EXPECT_EQ(e.Emode, c.Emode) << c.Args[0];
    EXPECT_EQ(e.Segmentation, c.Segmentation) << c.Args[0];
  }
}

TEST(SymbolJob, TheSheetFromTheOptions) {
  // Read the list as options and values across the line breaks: --comment-up takes 上,
  // --comment-down-loc takes right and --font takes DejaVu Sans. --reverse has no value, and the
  // final x is the data.
  const qrcli::TSymbolJob job = Job({"--pxmag",     "3",
                                     "--left",      "4",
                                     "--top",       "5",
                                     "--angle",     "270",
                                     "--reverse",   "--comment-up",
                                     "上",          "--comment-down-loc",
                                     "right",       "--font",
                                     "DejaVu Sans", "--font-size",
                                     "14",          "--color",
                                     "102030",      "--space-right",
                                     "6",           "x"});
  EXPECT_EQ(job.Sheet.Layout.Pxmag, 3);
  EXPECT_EQ(job.Sheet.Layout.SpaceRight, 6);
  EXPECT_EQ(job.Origin.X, 4);
  EXPECT_EQ(job.Origin.Y, 5);
  EXPECT_EQ(job.Angle, 270);
  EXPECT_TRUE(job.Reverse);
  EXPECT_EQ(job.Sheet.Comments.Up, "\x8f\xe3"); // drawn in Shift_JIS
  EXPECT_EQ(job.Sheet.Comments.DownLoc, qr::locRight);
  EXPECT_EQ(job.Sheet.Font.Name, "DejaVu Sans");
  EXPECT_EQ(job.Sheet.Font.Size, 14);
  EXPECT_EQ(job.Sheet.SymbolColor, qr::TColor(0x302010)); // RRGGBB in, 0x00BBGGRR kept
  // No shape or finder option is given above, so the style has to stay plain.
  EXPECT_TRUE(job.Sheet.Style.IsPlain());
}

// The picture component set as the job says, with the version the
// generation chose; painting off.
std::unique_ptr<qr::TQRCode> ComponentFor(const qrcli::TSymbolSet& symbols,
                                          const qrcli::TSymbolData& data,
                                          qr::TGraphicsFactory& graphics) {
  const qrcli::TSymbolJob& job = symbols.Job;
  const qrcli::TEncoding& e = job.Encoding;
  auto code = std::make_unique<qr::TQRCode>(graphics);
  // Off before the other setters run. The picture test turns it on again once size and picture
  // kind are set; the symbol test leaves it off and calls Prepare instead.
  code->SetSymbolEnabled(false);
  code->SetBinaryOperation(e.Binary);
  // The level, like the version further down, is read from the encoder and not from the options,
  // so the symbols must already have been made when this function is called.
  code->SetEclevel(symbols.Encoder->Eclevel());
  code->SetEmode(e.Emode);
  code->SetSegmentation(e.Segmentation);
  code->SetMasktype(e.Masktype);
  code->SetMode(e.Mode);
  code->SetCount(e.Count);
  code->SetColumn(e.Column);
  code->SetVersion(symbols.Encoder->Version());
  const qr::TSheetPlan& sheet = job.Sheet;
  code->SetPxmag(sheet.Layout.Pxmag);
  code->SetSymbolSpaceUp(sheet.Layout.SpaceUp);
  code->SetSymbolSpaceDown(sheet.Layout.SpaceDown);
  code->SetSymbolSpaceLeft(sheet.Layout.SpaceLeft);
  code->SetSymbolSpaceRight(sheet.Layout.SpaceRight);
  code->SetSymbolLeft(int(job.Origin.X));
  code->SetSymbolTop(int(job.Origin.Y));
  code->SetAngle(job.Angle);
  code->SetReverse(job.Reverse);
  code->SetTransparent(job.Transparent);
  code->SetSymbolColor(sheet.SymbolColor);
  code->SetBackColor(sheet.BackColor);
  code->SetDrawingStyle(sheet.Style);
  code->SetCommentUp(sheet.Comments.Up);
  code->SetCommentDown(sheet.Comments.Down);
  code->SetCommentUpLoc(sheet.Comments.UpLoc);
  code->SetCommentDownLoc(sheet.Comments.DownLoc);
  code->SetNumbering(sheet.Numbering);
  // Passed by address: the font lives inside symbols.Job. Both tests declare the symbol set before
  // the component, so the font outlives it.
  code->SetComFont(&sheet.Font);
  code->SetCharset(data.Charset);
  // The data goes in last, when the charset and every other setting are in place.
  code->SetCode(data.Bytes);
  return code;
}

// Parses the same arguments once more, so the component gets its data independently of the symbol
// set it is compared with. Arguments without a text give empty data.
qrcli::TSymbolData DataOf(const std::vector<std::string>& args) {
  const qrcli::TCliOptions options = qrcli::ParseOptions(args);
  return qrcli::TextData(options.Text.value_or(""), options.Charset, "TEXT");
}

// Every piece's modules, with the mask each was built with.
struct TPieces {
  // The two lists run in parallel: Masks[i] belongs to Grids[i], so both must be filled in the
  // same callback.
  std::vector<qrcli::TModuleGrid> Grids;
  std::vector<int> Masks;
};

TPieces PiecesOf(qrcli::TSymbolSet& symbols) {
  TPieces pieces;
  // The encoder holds one piece at a time, so the grid and the mask are copied out inside the
  // callback; read after the walk, they would describe the last piece alone.
  symbols.ForEachSymbol([&](std::int32_t, const qr::TModuleSource& modules) {
    pieces.Grids.push_back(qrcli::SymbolGrid(modules));
    pieces.Masks.push_back(symbols.Encoder->MasktypeR());
    return true;
  });
  return pieces;
}

TPieces PiecesOf(qr::TQRCode& code) {
  TPieces pieces;
  // The component's callback gets only a number, not the modules, so these are read from the
  // component's encoder while the piece is current.
  code.ForEachSymbol([&](std::int32_t) {
    pieces.Grids.push_back(qrcli::SymbolGrid(code.Encoder()));
    pieces.Masks.push_back(code.MasktypeR());
    return true;
  });
  return pieces;
}

// Each list ends with the text to encode, because the test labels its failures with the last
// argument.
const std::vector<std::vector<std::string>> SymbolCases = {
    {"Hello, world"},
    {"-l", "H", "--masktype", "5", "the quick brown fox jumps over the lazy dog 0123456789"},
    {"-v", "7", "--emode", "auto", "ABC123abc漢字かな"},
    {"--mode", "connect", "--count", "5", "a structured append series of five pieces, all of it"},
    {"--mode", "plus", "--count", "20", "plus plus plus plus plus plus plus plus plus plus plus"},
    {"--count", "3", "--emode", "alnum", "THREE PIECES OF ONE TEXT 0123"},
    {"--charset", "utf8", "--count", "2", "é ü Ω in UTF-8 after its ECI header"},
    {"--binary", "~41424344~ and ~~ with escapes"},
    {"-v", "3", "-l", "Q", "--count", "2", "two pieces at 3-Q"},
};

// The symbols the command line makes with the encoder are, piece by piece
// and module by module, those the component makes with the same settings.
TEST(SymbolJob, TheSymbolsAreThoseTheComponentMakes) {
  for (const std::vector<std::string>& args : SymbolCases) {
    // Made first, since ComponentFor copies the level and version from this set's encoder.
    qrcli::TSymbolSet symbols = MadeSymbols(args);
    qr::TMemoryGraphicsFactory graphics;
    const auto code = ComponentFor(symbols, DataOf(args), graphics);
    // With painting off nothing is drawn, so Prepare is called directly. Count, parity and pieces
    // below depend on it, hence the assertion that stops the test.
    ASSERT_TRUE(code->Prepare()) << args.back();
    EXPECT_EQ(symbols.Count(), code->Count()) << args.back();
    EXPECT_EQ(symbols.Encoder->Parity(), code->Parity()) << args.back();
    const TPieces ours = PiecesOf(symbols);
    const TPieces theirs = PiecesOf(*code);
    // Checks our own list against the count first, so that two lists which are equally short
    // cannot pass as equal.
    ASSERT_EQ(ours.Grids.size(), std::size_t(symbols.Count())) << args.back();
    EXPECT_EQ(ours.Grids, theirs.Grids) << args.back();
    EXPECT_EQ(ours.Masks, theirs.Masks) << args.back();
  }
}

bool SameBitmaps(const qr::TBitmap& a, const qr::TBitmap& b) {
  // Size and format are compared first because the loop uses the row length and height of a for
  // both bitmaps.
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat())
    return false;
  // Only the bytes of pixels are counted, so padding at the end of a scan line cannot cause a
  // difference: 100 pixels at 32 bits give 400 bytes.
  const std::size_t row =
      std::size_t(a.Width()) * std::size_t(qr::BitsPerPixel(a.PixelFormat())) / 8;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), row) != 0)
      return false;
  return true;
}

// The recording played back onto a white bitmap of its size.
std::unique_ptr<qr::TMemoryBitmap> Played(const qr::TGraphic* picture) {
  // The cast yields null both for a null picture and for one that is not a recording; the caller
  // asserts on the result before comparing.
  const auto* recording = dynamic_cast<const qr::TRecordedMetafile*>(picture);
  if (recording == nullptr)
    return nullptr;
  auto bitmap = std::make_unique<qr::TMemoryBitmap>(recording->Width(), recording->Height(),
                                                    qr::TPixelFormat::pf32bit);
  // A recording need not paint every pixel, so both sides start from the same white ground;
  // otherwise unpainted pixels would depend on what the new bitmap holds.
  bitmap->Canvas().BrushColor = qr::clWhite;
  bitmap->Canvas().FillRect({0, 0, bitmap->Width(), bitmap->Height()});
  recording->ReplayOnto(bitmap->Canvas());
  return bitmap;
}

// The pictures the command line draws through the sheet drawing are, pixel
// for pixel, those the component draws with the same settings: a bitmap
// turned, mirrored and placed at the origin, and a vector recording.
TEST(SymbolJob, ThePicturesAreThoseTheComponentDraws) {
  const std::vector<std::vector<std::string>> cases = {
      {"--pxmag", "2", "--count", "5", "--column", "2", "--comment-up", "part", "--numbering",
       "tail", "--left", "7", "--top", "3", "five pieces of a text in a series"},
      {"--pxmag", "3", "--angle", "90", "--reverse", "--count", "3", "--comment-down", "下",
       "--comment-down-loc", "right", "--back", "F0E0C0", "three turned pieces"},
      {"--angle", "270", "--left", "9", "--space-up", "4", "--space-right", "11", "turned once"},
      {"--pxmag", "4", "--module-shape", "dot", "--finder-shape", "rounded", "--finder-color",
       "203080", "styled modules"},
  };
  for (const char* extension : {".png", ".svg"}) {
    // Taken by copy, because -o and a file name are inserted below and the same cases serve again
    // for the next extension.
    for (std::vector<std::string> args : cases) {
      const bool vector = std::string(extension) == ".svg";
      const auto turned = [&args](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
      };
      // This leaves the first and the last case for .svg, while .png runs all four.
      if (vector && (turned("--angle") || turned("--reverse")))
        continue; // vector pictures are never turned or mirrored
      qrtest::TTempDir dir;
      args.insert(args.begin(), {"-o", (dir / (std::string("sheet") + extension)).string()});
      const qrcli::TCliOptions options = qrcli::ParseOptions(args);
      qrcli::TSymbolSet symbols = MadeSymbols(args);
      qr::TMemoryGraphicsFactory graphics;
      // The comparison uses the picture returned here, not the file written to the temporary
      // directory.
      const std::unique_ptr<qr::TGraphic> ours = qrcli::WritePicture(symbols, options, graphics);

      // The component draws into a picture of the sheet's size (or, for a
      // vector picture, a recording sized to the sheet: Match).
      const auto code = ComponentFor(symbols, DataOf(args), graphics);
      const qrcli::TPictureSize size = qrcli::SheetPictureSize(symbols);
      // Size, matching and picture kind are all set while painting is still off, so that enabling
      // it below draws with the final settings.
      code->SetWidth(int(size.Width));
      code->SetHeight(int(size.Height));
      if (vector) {
        code->SetMatch(true);
        code->SetSymbolPicture(qr::picEMF);
      }
      code->SetSymbolEnabled(true);
      ASSERT_TRUE(code->SymbolDisped()) << args.back();
      if (vector) {
        // Recordings are compared by their result: both are played onto 32-bit bitmaps of their
        // own size, so a difference in size fails as well.
        const auto played = Played(ours.get());
        const auto theirs = Played(code->Picture().Graphic());
        ASSERT_TRUE(played && theirs) << args.back();
        EXPECT_TRUE(SameBitmaps(*played, *theirs)) << extension << ": " << args.back();
      } else {
        const auto* bitmap = dynamic_cast<const qr::TBitmap*>(ours.get());
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(code->Picture().AsBitmap(), nullptr);
        EXPECT_TRUE(SameBitmaps(*bitmap, *code->Picture().AsBitmap()))
            << extension << ": " << args.back();
      }
    }
  }
}

} // namespace
} // namespace qrclitest
