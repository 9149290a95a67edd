/*
 * Most tests build a bitmap with a known pixel pattern, write or encode it as BMP or PNG, decode
 * the result and compare the two pixel by pixel. The BMP layout tests go beneath that round trip:
 * they read header fields at fixed offsets, or patch a good encoding to get top-down and malformed
 * input. The rest make writes fail or replace an existing file, then check the error text, the old
 * content and what is left in the folder. Files go into the fixture's temporary folder, so the
 * folder listings hold nothing but what the test made.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "atomic_file.h"
#include "bmp_file.h"
#include "file_contents.h"
#include "pixel_codec.h"
#include "png_file.h"
#include "shell_command.h"
#include "temp_dir.h"

namespace qr {
namespace {

namespace fs = std::filesystem;

class ImageFiles : public testing::Test {
protected:
  std::string PathOf(const std::string& name) const { return (FDir / name).string(); }
  // Names come in directory order, which is unspecified, so compare the result only when one file
  // is expected; several names would have to be sorted first.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FDir.Path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  qrtest::TTempDir FDir;
};

// Colours every format holds exactly (the 8-bit and 4-bit defaults have them;
// 1 bit gets black and white only).
std::unique_ptr<TMemoryBitmap> Sample(TPixelFormat pf, int width = 21, int height = 7) {
  auto bitmap = std::make_unique<TMemoryBitmap>(width, height, pf);
  const bool mono = pf == TPixelFormat::pf1bit;
  // The table keeps five entries for 1 bit too, repeating black and white, so the index below
  // stays valid for every format. Each component is 0 or 255, which 16-bit pixels also hold
  // without rounding.
  const TColor colors[] = {clBlack, clWhite, mono ? clBlack : RGBColor(255, 0, 0),
                           mono ? clWhite : RGBColor(0, 0, 255),
                           mono ? clBlack : RGBColor(0, 255, 255)};
  // The x * y term makes rows more than shifted copies of each other: row 0 starts with indices 0
  // 1 2 3 4, row 1 with 2 4 1 3 0. Swapped rows or columns therefore show up in a comparison.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap->SetPixel(x, y, colors[(x + 2 * y + x * y) % 5]);
  return bitmap;
}

// The sizes are asserted first so that the loops read no pixel outside the actual bitmap. A failed
// ASSERT returns from this helper only; the calling test goes on.
void ExpectSamePixels(const TMemoryBitmap& expected, const TMemoryBitmap& actual) {
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
}

// Reads four bytes, lowest first, so at + 3 must lie inside b. The top byte is cast before its
// shift because a uint8_t is promoted to int, and 128 or more shifted by 24 would not fit in one.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// Whatever the bitmap's own format, the file holds its pixels in the
// smallest depth for their colours: the samples have two colours (1 bit) or
// five (4 bits).
class BmpRoundTrip : public ImageFiles, public testing::WithParamInterface<TPixelFormat> {};

TEST_P(BmpRoundTrip, ReadsBackThePixelsInTheSmallestDepth) {
  const auto original = Sample(GetParam());
  const std::string path = PathOf("picture.bmp");
  WriteBmpFile(*original, path);
  const auto read = ReadBmpFile(path);
  // The depth read back comes from the file, not from the original: a pf32bit sample with its five
  // colours returns as pf4bit.
  EXPECT_EQ(read->PixelFormat(),
            GetParam() == TPixelFormat::pf1bit ? TPixelFormat::pf1bit : TPixelFormat::pf4bit);
  ExpectSamePixels(*original, *read);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"picture.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpRoundTrip,
                         testing::Values(TPixelFormat::pf1bit, TPixelFormat::pf4bit,
                                         TPixelFormat::pf8bit, TPixelFormat::pf16bit,
                                         TPixelFormat::pf24bit, TPixelFormat::pf32bit,
                                         TPixelFormat::pfDevice));

// A 32-bit bitmap of the given number of colours, three rows: in the top
// row column x has colour x (black and white alternate when
// blackAndWhite), the rows below have them the other way round.
std::unique_ptr<TMemoryBitmap> ColouredColumns(int colours, bool blackAndWhite) {
  auto bitmap = std::make_unique<TMemoryBitmap>(colours, 3, TPixelFormat::pf32bit);
  // The index is split over red and green so that colours stay distinct beyond 256: colour 255 is
  // (255, 0, 77) and colour 256 is (0, 1, 77). With red alone the 257-colour case would have a
  // duplicate and fit in 8 bits.
  auto colour = [&](int i) {
    return blackAndWhite ? (i % 2 ? clWhite : clBlack)
                         : RGBColor(std::uint8_t(i & 0xFF), std::uint8_t(i >> 8), 77);
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < colours; ++x)
      bitmap->SetPixel(x, y, colour(y == 0 ? x : colours - 1 - x));
  return bitmap;
}

// Checked against the file layout itself, so a writer and reader that were
// wrong in the same way would not pass; and read by ImageMagick.
TEST_F(ImageFiles, BmpDepthIsTheSmallestThatHoldsTheColours) {
  // The counts sit on both sides of each limit: 2 is the most for 1 bit, 16 for 4 bits and 256 for
  // 8 bits, and one more colour needs the next depth.
  const struct {
    const char* Name;
    int Colours;
    bool BlackAndWhite;
    std::uint32_t Bits;
  } cases[] = {
      {"black and white", 2, true, 1},     {"two colours", 2, false, 1},
      {"five colours", 5, false, 4},       {"sixteen colours", 16, false, 4},
      {"seventeen colours", 17, false, 8}, {"256 colours", 256, false, 8},
      {"257 colours", 257, false, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto made = ColouredColumns(c.Colours, c.BlackAndWhite);
    const TMemoryBitmap& bitmap = *made;
    const auto bytes = EncodeBmp(bitmap);
    // The palette holds just the colours in use, not all that the depth allows. Five colours at 4
    // bits give 5 entries, so the pixels start at 14 + 40 + 4 * 5 = 74. A row of 20 bits is padded
    // to 4 bytes, and three rows make a file of 86 bytes.
    const std::uint32_t paletteSize = c.Bits <= 8 ? std::uint32_t(c.Colours) : 0;
    const std::size_t stride = RowStride(c.Colours, int(c.Bits));
    const std::size_t offset = 14 + 40 + 4 * paletteSize;
    // An assertion, because the fixed offsets read below must exist.
    ASSERT_EQ(bytes.size(), offset + 3 * stride);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    EXPECT_EQ(Le32(bytes, 10), offset);
    EXPECT_EQ(Le32(bytes, 14), 40u);
    EXPECT_EQ(Le32(bytes, 18), std::uint32_t(c.Colours));
    EXPECT_EQ(Le32(bytes, 22), 3u); // positive: bottom-up
    EXPECT_EQ(bytes[28], c.Bits);
    EXPECT_EQ(Le32(bytes, 30), 0u); // BI_RGB
    EXPECT_EQ(Le32(bytes, 46), paletteSize);
    const auto read = DecodeBmp(bytes);
    ExpectSamePixels(bitmap, *read);

    const std::string path = PathOf("depth.bmp");
    WriteBmpFile(bitmap, path);
    // The second pixel of the top row tells whether the rows are the right way up. With five
    // colours it is (1, 0, 77), while an upside-down picture would have (3, 0, 77) there.
    const TColor second = bitmap.Pixel(1, 0);
    const std::string expected = std::to_string(c.Colours) + " 3 " + std::to_string(c.Colours) +
                                 " " + std::to_string(RedOf(second)) + "," +
                                 std::to_string(GreenOf(second)) + "," +
                                 std::to_string(BlueOf(second));
    // The identify format ends in a space and prints no line end, so the output of both commands
    // joins into one line, such as "5 3 5 1,0,77": width, height, number of colours, then the
    // pixel. The fx values run from 0 to 1, hence the scaling by 255 and the rounding.
    EXPECT_EQ(
        qrtest::CommandOutput("identify -format '%w %h %k ' '" + path + "' && convert '" + path +
                              "' -format '%[fx:int(255*p{1,0}.r+0.5)],"
                              "%[fx:int(255*p{1,0}.g+0.5)],%[fx:int(255*p{1,0}.b+0.5)]' info:")
            .Out,
        expected);
  }
}

TEST(BmpLayout, TopDownFilesAreReadTheRightWayUp) {
  TMemoryBitmap bitmap(3, 2, TPixelFormat::pf24bit);
  bitmap.SetPixel(0, 0, RGBColor(255, 0, 0));
  auto bytes = EncodeBmp(bitmap);
  // Negate the height and swap the two rows to make the same picture top-down.
  const std::uint32_t minusTwo = std::uint32_t(-2);
  std::memcpy(bytes.data() + 22, &minusTwo, 4);
  // The stride is taken from the file size, as there are two rows and nothing after them, so the
  // test does not depend on the depth the encoder chose.
  const std::size_t offset = Le32(bytes, 10), stride = (bytes.size() - offset) / 2;
  const auto first = bytes.begin() + std::ptrdiff_t(offset);
  std::swap_ranges(first, first + std::ptrdiff_t(stride), first + std::ptrdiff_t(stride));
  const auto read = DecodeBmp(bytes);
  EXPECT_EQ(read->Height(), 2);
  EXPECT_EQ(read->Pixel(0, 0), RGBColor(255, 0, 0));
  // This pixel was never set: the test relies on a new bitmap being white.
  EXPECT_EQ(read->Pixel(0, 1), clWhite);
}

TEST(BmpLayout, MalformedFilesAreRejected) {
  const auto good = EncodeBmp(*Sample(TPixelFormat::pf8bit, 4, 4));
  // Works on a copy, so each case has a single fault. The size matters: the bit count is a
  // two-byte field at 28, and four bytes would also overwrite the compression field at 30 and
  // could give the wrong reason.
  const auto patched = [&good](std::size_t at, std::uint32_t value, int size = 4) {
    auto bytes = good;
    std::memcpy(bytes.data() + at, &value, std::size_t(size));
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a BMP"},
      {"wrong magic", patched(0, 'X', 1), "not a BMP"},
      {"truncated pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "truncated"},
      {"offset past the end", patched(10, 1u << 30), "truncated"},
      {"zero width", patched(18, 0), "size"},
      {"huge height", patched(22, 0x7FFFFFFF), "truncated"},
      {"compressed", patched(30, 1), "compression"},
      {"odd bit count", patched(28, 7, 2), "bit count"},
      {"palette too long", patched(46, 257), "palette"},
      {"short header", patched(14, 12), "header"},
  };
  for (const auto& c : cases) {
    try {
      DecodeBmp(c.bytes);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::runtime_error& e) {
      // Only a part of the message is compared, enough to show that the file was refused for the
      // intended reason and not by another check.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST_F(ImageFiles, PngOfA32BitBitmapReadsBackPixelExact) {
  TMemoryBitmap original(37, 19, TPixelFormat::pf32bit);
  // x * 7 reaches 252 and y * 13 reaches 234, so neither wraps and all 703 pixels differ. That is
  // more than a 256-entry palette holds, which is why the file has to be RGB. Blue does wrap: 36 *
  // 18 = 648 becomes 136.
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 37; ++x)
      original.SetPixel(x, y,
                        RGBColor(std::uint8_t(x * 7), std::uint8_t(y * 13), std::uint8_t(x * y)));
  const std::string path = PathOf("picture.png");
  WritePngFile(original, path);
  const auto read = ReadPngFile(path);
  EXPECT_EQ(read->PixelFormat(), TPixelFormat::pf32bit);
  ExpectSamePixels(original, *read);

  // 8-bit RGB, as the IHDR chunk says.
  const std::string file = qrtest::FileContents(path);
  // The signature takes 8 bytes, the chunk's length and type 8, and width and height 8 more, which
  // puts the bit depth at 24 and the colour type at 25.
  ASSERT_GT(file.size(), 26u);
  EXPECT_EQ(file.substr(1, 3), "PNG");
  EXPECT_EQ(file[24], 8); // bit depth
  EXPECT_EQ(file[25], 2); // colour type RGB
}

TEST_F(ImageFiles, PngOfPaletteAndSixteenBitFormatsKeepsTheirColours) {
  for (TPixelFormat pf :
       {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf16bit}) {
    SCOPED_TRACE(int(pf));
    const auto original = Sample(pf);
    WritePngFile(*original, PathOf("p.png"));
    ExpectSamePixels(*original, *ReadPngFile(PathOf("p.png")));
  }
}

TEST_F(ImageFiles, MalformedPngIsRejectedNamingTheFile) {
  // The signature is correct, so the refusal has to come from reading what follows it.
  qrtest::WriteFile(PathOf("bad.png"), "\x89PNG\r\n\x1a\n garbage");
  try {
    ReadPngFile(PathOf("bad.png"));
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(PathOf("bad.png")), std::string::npos) << e.what();
  }
}

TEST_F(ImageFiles, UnwritablePathThrowsNamingThePathAndReason) {
  const auto bitmap = Sample(TPixelFormat::pf32bit);
  const std::string path = PathOf("missing-dir/out.bmp");
  for (auto write : {&WriteBmpFile, &WritePngFile}) {
    try {
      // Default arguments are not available through a function pointer, so the resolution is
      // passed explicitly.
      write(*bitmap, path, TResolution{});
      FAIL() << "wrote into a missing directory";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": No such file or directory");
    }
  }
  EXPECT_THROW(ReadBmpFile(path), std::runtime_error);
}

TEST_F(ImageFiles, EmptyBitmapIsNotWrittenAndTheOldFileStays) {
  qrtest::WriteFile(PathOf("keep.bmp"), "old");
  TMemoryBitmap empty;
  EXPECT_THROW(WriteBmpFile(empty, PathOf("keep.bmp")), std::runtime_error);
  EXPECT_THROW(WritePngFile(empty, PathOf("keep.bmp")), std::runtime_error);
  EXPECT_EQ(qrtest::FileContents(PathOf("keep.bmp")), "old");
}

// Lowers the file size limit so that writes fail half-way, as on a full disk.
class FileSizeLimit {
public:
  // The limit and the signal handling belong to the whole process, so keep the object's scope to
  // the write under test. Only the soft limit is lowered, which lets the destructor raise it again
  // without privileges. The signal is ignored before the limit drops and restored after it is
  // lifted, so no write in between can kill the process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &FSaved);
    FPrevious = signal(SIGXFSZ, SIG_IGN); // get EFBIG instead of being killed
    rlimit limit = FSaved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FSaved);
    signal(SIGXFSZ, FPrevious);
  }

private:
  rlimit FSaved{};
  sighandler_t FPrevious;
};

TEST_F(ImageFiles, FailedWriteKeepsTheExistingFileAndLeavesNoTemporary) {
  const auto big = Sample(TPixelFormat::pf32bit, 300, 300);
  for (auto write : {&WriteBmpFile, &WritePngFile}) {
    const std::string path = PathOf("target");
    qrtest::WriteFile(path, "the old picture");
    try {
      // Declared inside the try block so that unwinding lifts the limit before the handler and the
      // checks below run.
      FileSizeLimit limit(200); // less than either file, the PNG of few colours included
      write(*big, path, TResolution{});
      ADD_FAILURE() << "write past the size limit succeeded";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": File too large");
    }
    EXPECT_EQ(qrtest::FileContents(path), "the old picture");
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"target"});
  }
}

TEST_F(ImageFiles, OverwritingReplacesContentAndKeepsPermissions) {
  const std::string path = PathOf("out.bmp");
  qrtest::WriteFile(path, "old");
  // A mode that a new file would not get under the common umask 022 (0644), so a replacement that
  // lost the old permissions is noticed.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  WriteBmpFile(*Sample(TPixelFormat::pf24bit), path);
  EXPECT_EQ(ReadBmpFile(path)->Width(), 21);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ImageFiles, AtomicWriteCreatesTheFileWithTheBytes) {
  // The zero and the 255 would expose a write that stops at a terminator or treats the bytes as
  // text.
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 0, 255};
  WriteFileAtomically(PathOf("raw"), bytes);
  EXPECT_EQ(ReadWholeFile(PathOf("raw")), bytes);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"raw"});
}

} // namespace
} // namespace qr
