// Module-for-module comparison with qrcodegen at a fixed mask.
//
// A decoder forgives a few wrong modules (Reed-Solomon, BCH-coded format and
// version information), so these tests hold every module of the matrix to an
// independent encoder: function patterns, format and version information,
// error correction, interleaving, placement and masking. qrcodegen's own mask
// choice follows a different penalty, so the mask is always given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <qrcodegen/qrcodegen.hpp>

#include "qr_encoder.h"
#include "qrcodegen_compare.h"
#include "sample_text.h"
#include "symbol_builder.h"
#include "version_tables.h"

namespace {

using qrcodegen::QrCode;
using qrcodegen::QrSegment;
using qrtest::Ecc;
using qrtest::MatrixDifference;

std::string Label(const char* kind, int v, int l, int mask) {
  return std::string(kind) + " " + std::to_string(v) + "-" + "LMQH"[l] + " mask " +
         std::to_string(mask);
}

// One segment of a single mode on both sides. Lengths step down from the
// table's capacity as the mask goes up, so the terminator and pad codewords
// are compared as well.
struct TSegmentKind {
  const char* Name;
  int Mode;
  std::string (*Text)(int, std::uint32_t);
  QrSegment (*Segment)(const std::string&);
};

QrSegment NumericSegment(const std::string& s) {
  return QrSegment::makeNumeric(s.c_str());
}
QrSegment AlphanumericSegment(const std::string& s) {
  return QrSegment::makeAlphanumeric(s.c_str());
}
QrSegment ByteSegment(const std::string& s) {
  return QrSegment::makeBytes(std::vector<std::uint8_t>(s.begin(), s.end()));
}

void CompareSingleSegments(const TSegmentKind& kind, const std::vector<int>& versions) {
  auto e = std::make_unique<qr::TQREncoder>();
  for (const int v : versions) {
    for (int l = 0; l < 4; ++l) {
      const int capacity = qr::VersionSpecs()[v].Levels[l].MaxChars[kind.Mode];
      for (int mask = 0; mask < 8; ++mask) {
        const std::string text =
            kind.Text(std::max(1, capacity - 3 * mask), static_cast<std::uint32_t>(v * 32 + mask));
        SCOPED_TRACE(Label(kind.Name, v, l, mask));
        ASSERT_TRUE(qrtest::BuildSingle(*e, text, {v, l, kind.Mode, mask}));
        const QrCode theirs =
            QrCode::encodeSegments({kind.Segment(text)}, Ecc(l), v, v, mask, false);
        EXPECT_EQ(MatrixDifference(*e, theirs), "");
      }
    }
  }
}

std::vector<int> AllVersions() {
  std::vector<int> v;
  for (int i = qr::MinVersion; i <= qr::MaxVersion; ++i)
    v.push_back(i);
  return v;
}

TEST(SameSegmentsAsQrcodegen, ByteDataEveryVersionLevelAndMask) {
  CompareSingleSegments({"byte", qr::miByte, qrtest::ByteText, ByteSegment}, AllVersions());
}

// Versions on both sides of every change of count indicator length.
TEST(SameSegmentsAsQrcodegen, NumericAndAlphanumericData) {
  const std::vector<int> versions = {1, 7, 9, 10, 26, 27, 40};
  CompareSingleSegments({"numeric", qr::miNumeric, qrtest::DigitText, NumericSegment}, versions);
  CompareSingleSegments(
      {"alphanumeric", qr::miAlphanumeric, qrtest::AlphanumericText, AlphanumericSegment},
      versions);
}

// Our data codewords from automatic segmentation and our penalty's mask, laid
// out by qrcodegen: the rest of the pipeline must agree for every version and
// level, and the format information must name the mask actually applied.
TEST(SameCodewordsAsQrcodegen, MixedDataWithOurMaskChoice) {
  auto e = std::make_unique<qr::TQREncoder>();
  for (int v = qr::MinVersion; v <= qr::MaxVersion; ++v) {
    for (int l = 0; l < 4; ++l) {
      const int bound = qr::VersionSpecs()[v].Levels[l].MaxChars[qr::miByte];
      qrtest::LongestFittingPrefix(*e, qrtest::MixedText(bound, static_cast<std::uint32_t>(v)),
                                   {v, l});
      SCOPED_TRACE(Label("mixed", v, l, e->MasktypeR()));
      EXPECT_EQ(MatrixDifference(*e, qrtest::SameCodewordsByQrcodegen(*e)), "");
    }
  }
}

} // namespace
