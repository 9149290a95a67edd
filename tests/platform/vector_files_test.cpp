// EMF, WMF and SVG files of drawn sheets, opened by the readers Debian users
// have (emf2svg-conv, wmf2svg, rsvg-convert), rasterised and read back by zxing-cpp.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>

#include "atomic_file.h"
#include "emf_file.h"
#include "file_contents.h"
#include "memory_graphics_factory.h"
#include "qrcode.h"
#include "recorded_metafile.h"
#include "sjis.h"
#include "svg_file.h"
#include "temp_dir.h"
#include "vector_picture.h"
#include "vector_readers.h"
#include "wmf_file.h"

namespace {

namespace fs = std::filesystem;

enum class TFormat { Emf, Wmf, Svg };

struct TFormatCase {
  TFormat Format;
  const char* Extension;
};
const TFormatCase Formats[] = {
    {TFormat::Emf, ".emf"}, {TFormat::Wmf, ".wmf"}, {TFormat::Svg, ".svg"}};

void WriteVectorFile(TFormat format, const qr::TRecordedMetafile& picture, const std::string& path,
                     qr::TBackground background = qr::TBackground::Keep) {
  switch (format) {
  case TFormat::Emf:
    qr::WriteEmfFile(picture, path, background);
    break;
  case TFormat::Wmf:
    qr::WriteWmfFile(picture, path, background);
    break;
  case TFormat::Svg:
    qr::WriteSvgFile(picture, path, background);
    break;
  }
}

class VectorFiles : public ::testing::Test {
protected:
  void SetUp() override {
    Q->SetSymbolEnabled(false);
    Q->SetMatch(true);
    Q->SetSymbolPicture(qr::picEMF);
    Q->SetVersion(3);
    Q->SetEclevel(1);
    Q->SetPxmag(3);
  }
  std::string Path(const std::string& name) const { return (FDir / name).string(); }
  const qr::TRecordedMetafile& Picture() {
    Q->SetSymbolEnabled(true);
    const auto* metafile = dynamic_cast<const qr::TRecordedMetafile*>(Q->Picture().Graphic());
    EXPECT_NE(metafile, nullptr);
    EXPECT_TRUE(Q->SymbolDisped());
    return *metafile;
  }

  qr::TMemoryGraphicsFactory Graphics;
  std::unique_ptr<qr::TQRCode> Q = std::make_unique<qr::TQRCode>(Graphics);

private:
  qrtest::TTempDir FDir;
};

TEST_F(VectorFiles, EachReaderShowsASymbolThatDecodesWithItsComments) {
  const std::string data = "https://example.com/invoice/42";
  Q->SetCode(data);
  Q->SetCommentUp("Invoice 42");
  Q->SetCommentDown("Paid & filed <ok>");
  Q->SetSymbolSpaceUp(20);
  Q->SetSymbolSpaceDown(20);
  const qr::TRecordedMetafile& picture = Picture();
  for (const TFormatCase& c : Formats) {
    SCOPED_TRACE(c.Extension);
    const std::string path = Path(std::string("sheet") + c.Extension);
    WriteVectorFile(c.Format, picture, path);
    const qrtest::TDecoded decoded = qrtest::DecodeVectorFile(path);
    EXPECT_TRUE(decoded.Valid) << decoded.Error;
    EXPECT_EQ(decoded.Bytes, data);
    EXPECT_EQ(decoded.EcLevel, "M");
    // The comments stay text: the reader's SVG holds them as characters.
    const std::string svg = qrtest::FileContents(qrtest::ReaderSvgPath(path));
    EXPECT_TRUE(qrtest::SvgHasText(svg, "Invoice 42"));
    EXPECT_TRUE(qrtest::SvgHasText(svg, "Paid & filed <ok>"));
  }
}

// EMF carries Unicode text and SVG UTF-8; a Windows metafile carries the
// Shift_JIS bytes in a Shift_JIS font (libwmf does not draw that character
// set, so the check there is on the record itself).
TEST_F(VectorFiles, JapaneseCommentsStayJapaneseText) {
  const std::string comment = "請求書 第42号";
  Q->SetCode("12345");
  Q->SetCommentDown(qr::Utf8ToShiftJis(comment));
  Q->SetSymbolSpaceDown(20);
  const qr::TRecordedMetafile& picture = Picture();
  for (const TFormatCase& c : {Formats[0], Formats[2]}) {
    SCOPED_TRACE(c.Extension);
    const std::string path = Path(std::string("jp") + c.Extension);
    WriteVectorFile(c.Format, picture, path);
    EXPECT_TRUE(qrtest::SvgHasText(qrtest::FileContents(qrtest::ReaderSvgPath(path)), comment));
    EXPECT_EQ(qrtest::DecodeVectorFile(path).Bytes, "12345");
  }
  const std::vector<std::uint8_t> wmf = qr::EncodeWmf(picture);
  const std::string bytes(wmf.begin(), wmf.end());
  EXPECT_NE(bytes.find(qr::Utf8ToShiftJis(comment)), std::string::npos);
  const std::string path = Path("jp.wmf");
  qr::WriteWmfFile(picture, path);
  EXPECT_EQ(qrtest::DecodeVectorFile(path).Bytes, "12345");
}

TEST_F(VectorFiles, ColoursAreTheComponentsAndOmittingTheBackgroundLeavesItOut) {
  const qr::TColor back = qr::RGBColor(255, 255, 0); // yellow: grey 226
  Q->SetCode("colours");
  Q->SetSymbolColor(qr::RGBColor(0, 0, 128));
  Q->SetBackColor(back);
  const qr::TRecordedMetafile& picture = Picture();
  for (const TFormatCase& c : Formats) {
    for (const auto background : {qr::TBackground::Keep, qr::TBackground::Omit}) {
      SCOPED_TRACE(std::string(c.Extension) +
                   (background == qr::TBackground::Keep ? " kept" : " omitted"));
      const std::string path =
          Path(std::string("colours") +
               (background == qr::TBackground::Keep ? "-kept" : "-omitted") + c.Extension);
      WriteVectorFile(c.Format, picture, path, background);
      const qrtest::TGreyImage shown = qrtest::RasteriseWithReader(path);
      // Inside the quiet zone, clear of the edges that readers round differently.
      const int corner =
          shown.Pixels[std::size_t(shown.Height / 20 * shown.Width + shown.Width / 20)];
      // Readers shown over white: the yellow background is grey 226, none is 255.
      if (background == qr::TBackground::Keep) {
        EXPECT_NEAR(corner, 226, 3);
      } else {
        EXPECT_EQ(corner, 255);
      }
      EXPECT_EQ(qrtest::DecodeGrey(shown, false).Bytes, "colours");
    }
  }
}

TEST_F(VectorFiles, SvgDrawsEachSymbolAsOnePathOfRuns) {
  Q->SetCode("AAAABBBBCCCC");
  Q->SetCount(3);
  Q->SetColumn(3);
  Q->SetCommentDown("part");
  Q->SetNumbering(qr::nbrTail); // above each symbol its number, below "part" and the number
  Q->SetSymbolSpaceUp(16);      // room for both comments inside the picture
  Q->SetSymbolSpaceDown(16);
  const std::vector<std::uint8_t> bytes = qr::EncodeSvg(Picture());
  const std::string svg(bytes.begin(), bytes.end());
  auto count = [&](const std::string& what) {
    int n = 0;
    for (auto at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
      ++n;
    return n;
  };
  // The background, then per symbol its runs and its two comments, each on
  // its box; every area is one row high, so a path of strokes.
  EXPECT_EQ(count("stroke=\"#000\""), 3);
  EXPECT_EQ(count("stroke=\"#fff\""), 1 + 3 * 2);
  EXPECT_EQ(count("<text "), 3 * 2);
  for (const char* numbered : {">part 1<", ">part 2<", ">part 3<"})
    EXPECT_NE(svg.find(numbered), std::string::npos) << numbered;
  const std::string path = Path("three.svg");
  qr::WriteSvgFile(Picture(), path);
  const qrtest::TGreyImage shown = qrtest::RasteriseWithReader(path);
  EXPECT_EQ(shown.Width, Q->Picture().Graphic()->Width() - 1) << "the painted area";
}

// The placeable header and the records a Windows metafile player starts from.
TEST_F(VectorFiles, WmfHasThePlaceableHeaderAndTheAnisotropicMappingMode) {
  Q->SetCode("wmf");
  const qr::TRecordedMetafile& picture = Picture();
  const std::vector<std::uint8_t> wmf = qr::EncodeWmf(picture);
  auto word = [&](std::size_t at) { return int(wmf[at] | wmf[at + 1] << 8); };
  ASSERT_GT(wmf.size(), 60u);
  EXPECT_EQ(word(0) | word(2) << 16, int(0x9AC6CDD7));
  // The painted area: the recorded picture is one pixel larger.
  EXPECT_EQ(word(10), picture.Width() - 1);
  EXPECT_EQ(word(12), picture.Height() - 1);
  EXPECT_EQ(word(14), 96);
  int checksum = 0;
  for (std::size_t at = 0; at < 20; at += 2)
    checksum ^= word(at);
  EXPECT_EQ(word(20), checksum);
  EXPECT_EQ(std::size_t(word(22 + 6) | word(22 + 8) << 16) * 2, wmf.size() - 22) << "size in words";
  EXPECT_EQ(word(22 + 18 + 4), 0x0103) << "the first record sets the mapping mode";
  EXPECT_EQ(word(22 + 18 + 6), 8) << "anisotropic";
  // Then the window: its origin, and its extent of the picture in pixels (y first).
  EXPECT_EQ(word(22 + 18 + 8 + 4), 0x020B);
  EXPECT_EQ(word(22 + 18 + 18 + 4), 0x020C);
  EXPECT_EQ(word(22 + 18 + 18 + 6), picture.Height() - 1);
  EXPECT_EQ(word(22 + 18 + 18 + 8), picture.Width() - 1);
}

// EMF boxes are inclusive: the header's bounds and frame and each polygon
// record's bounds name the last pixel (or hundredth of a millimetre) inside.
TEST_F(VectorFiles, EmfBoundsNameTheirLastPixel) {
  Q->SetCode("bounds");
  const qr::TRecordedMetafile& picture = Picture();
  const qr::TVectorPage page = qr::VectorPageOf(picture);
  const std::vector<std::uint8_t> emf = qr::EncodeEmf(picture);
  auto i32 = [&](std::size_t at) {
    return std::int32_t(emf[at] | emf[at + 1] << 8 | emf[at + 2] << 16 |
                        std::uint32_t(emf[at + 3]) << 24);
  };
  auto i16 = [&](std::size_t at) { return std::int16_t(emf[at] | emf[at + 1] << 8); };
  auto box = [&](std::size_t at) {
    return std::vector<int>{i32(at), i32(at + 4), i32(at + 8), i32(at + 12)};
  };
  EXPECT_EQ(box(8), (std::vector<int>{0, 0, page.Width - 1, page.Height - 1}));
  const int frameRight = int(std::lround(page.Width * 2540.0 / 96)) - 1;
  const int frameBottom = int(std::lround(page.Height * 2540.0 / 96)) - 1;
  EXPECT_EQ(box(24), (std::vector<int>{0, 0, frameRight, frameBottom}));
  int polygons = 0;
  for (std::size_t at = 0; at + 8 <= emf.size(); at += std::size_t(i32(at + 4))) {
    if (i32(at) != 91) // EMR_POLYPOLYGON16
      continue;
    ++polygons;
    const std::size_t count = std::size_t(i32(at + 24)), points = std::size_t(i32(at + 28));
    const std::size_t first = at + 32 + 4 * count;
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (std::size_t p = 0; p < points; ++p) {
      left = std::min<int>(left, i16(first + 4 * p));
      right = std::max<int>(right, i16(first + 4 * p));
      top = std::min<int>(top, i16(first + 4 * p + 2));
      bottom = std::max<int>(bottom, i16(first + 4 * p + 2));
    }
    // The corners lie on the pixels' edges: the last pixel is one before.
    EXPECT_EQ(box(at + 8), (std::vector<int>{left, top, right - 1, bottom - 1}));
  }
  EXPECT_GE(polygons, 2) << "the background and the dark modules";
}

TEST_F(VectorFiles, EmptyOrOversizedPicturesAreRefusedAndAnExistingFileStays) {
  const qr::TRecordedMetafile empty;
  for (const TFormatCase& c : Formats) {
    SCOPED_TRACE(c.Extension);
    const std::string path = Path(std::string("kept") + c.Extension);
    qr::WriteFileAtomically(path, std::vector<std::uint8_t>{'o', 'l', 'd'});
    EXPECT_THROW(WriteVectorFile(c.Format, empty, path), std::runtime_error);
    EXPECT_EQ(qrtest::FileContents(path), "old");
  }
  qr::TRecordedMetafile wide;
  wide.SetSize(40000, 10);
  wide.Record()->FillRect({0, 0, 40000, 10});
  EXPECT_THROW(qr::EncodeWmf(wide), std::invalid_argument);
  EXPECT_NO_THROW(qr::EncodeSvg(wide));
}

TEST_F(VectorFiles, FontsAreNamedSoThatReadersFindAFace) {
  qr::TFont font;
  font.Name = qr::Utf8ToShiftJis("ＭＳ Ｐゴシック");
  font.Size = 12;
  font.Bold = true;
  Q->SetComFont(&font);
  Q->SetSymbolSpaceDown(20); // a comment wholly off the picture is not drawn
  Q->SetCommentDown("x");
  Q->SetCode("fonts");
  const std::vector<std::uint8_t> bytes = qr::EncodeSvg(Picture());
  const std::string svg(bytes.begin(), bytes.end());
  EXPECT_NE(svg.find("font-family=\"'ＭＳ Ｐゴシック', 'IPAPGothic', sans-serif\" font-size=\"16\" "
                     "fill=\"#000\" font-weight=\"bold\""),
            std::string::npos)
      << svg;

  // A quote in the name stays inside its CSS string; a Windows metafile keeps
  // at most 31 bytes of the name, never half a character.
  font.Name = "Bob's " + qr::Utf8ToShiftJis("ゴシックゴシックゴシックゴシック");
  Q->SetSymbolEnabled(false);
  Q->SetComFont(&font);
  const qr::TRecordedMetafile& picture = Picture();
  const std::vector<std::uint8_t> quoted = qr::EncodeSvg(picture);
  EXPECT_NE(std::string(quoted.begin(), quoted.end()).find("font-family=\"'Bob\\'s "),
            std::string::npos);
  const std::vector<std::uint8_t> wmf = qr::EncodeWmf(picture);
  const std::string wmfBytes(wmf.begin(), wmf.end());
  const std::string kept = font.Name.substr(0, 30) + std::string(2, '\0');
  EXPECT_NE(wmfBytes.find(kept), std::string::npos) << "6 + 12 x 2 bytes, then zeros";
}

} // namespace
