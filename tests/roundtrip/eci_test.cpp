// The ECI header: held bit for bit against qrcodegen's ECI segment followed
// by the bytes, across the three designator lengths, and read back by
// zxing-cpp as the text it names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <qrcodegen/qrcodegen.hpp>

#include "character_classes.h"
#include "encoder_work.h"
#include "qr_encoder.h"
#include "qrcodegen_compare.h"
#include "sample_text.h"
#include "symbol_builder.h"
#include "symbol_reader.h"
#include "version_tables.h"

namespace {

using qrcodegen::QrCode;
using qrcodegen::QrSegment;

std::vector<QrSegment> EciAndBytes(int designator, const std::string& bytes) {
  return {QrSegment::makeEci(designator),
          QrSegment::makeBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))};
}

// qrcodegen's symbol of exactly these segments at one version, level and mask;
// false when they do not fit.
bool FitsQrcodegen(const std::vector<QrSegment>& segments, int v, int l) {
  try {
    QrCode::encodeSegments(segments, qrtest::Ecc(l), v, v, 0, false);
    return true;
  } catch (const qrcodegen::data_too_long&) {
    return false;
  }
}

struct TEciCase {
  int Designator;
  int HeaderBits; // mode indicator and designator
};

// Both ends of each designator length.
const TEciCase EciCases[] = {{0, 12},     {26, 12},    {127, 12},    {128, 20},   {899, 20},
                             {16383, 20}, {16384, 28}, {811800, 28}, {999999, 28}};

class EciSingle : public testing::TestWithParam<TEciCase> {};

// The longest text our encoder takes is the longest qrcodegen takes, and the
// two symbols agree module for module: the header counts in the capacity
// exactly as the standard writes it.
TEST_P(EciSingle, SameSymbolAndCapacityAsQrcodegen) {
  const TEciCase c = GetParam();
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetEci(c.Designator);
  for (const int v : {1, 2, 9, 10, 26, 27, 40}) {
    for (int l = 0; l < 4; ++l) {
      const int mask = (v + l + c.Designator) % 8;
      const int room = qr::VersionSpecs()[v].Levels[l].MaxChars[qr::miByte];
      const std::string text = qrtest::ByteText(room, static_cast<std::uint32_t>(v * 4 + l));
      const std::string fitting = qrtest::LongestFittingPrefix(*e, text, {v, l, qr::miByte, mask});
      SCOPED_TRACE("ECI " + std::to_string(c.Designator) + " at " + std::to_string(v) + "-" +
                   "LMQH"[l] + ", " + std::to_string(fitting.size()) + " bytes");
      ASSERT_FALSE(fitting.empty());
      EXPECT_FALSE(
          FitsQrcodegen(EciAndBytes(c.Designator, text.substr(0, fitting.size() + 1)), v, l));
      const QrCode theirs = QrCode::encodeSegments(EciAndBytes(c.Designator, fitting),
                                                   qrtest::Ecc(l), v, v, mask, false);
      EXPECT_EQ(qrtest::MatrixDifference(*e, theirs), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Designators, EciSingle, testing::ValuesIn(EciCases));

// The data codewords of one symbol of a series: the structured append header,
// then qrcodegen's segments, the terminator and the pad codewords.
std::vector<std::uint8_t> SeriesCodewords(int index, int total, int parity,
                                          const std::vector<QrSegment>& segments, int version,
                                          int dataCodewords) {
  std::vector<bool> bits;
  auto put = [&bits](std::uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i)
      bits.push_back(((value >> i) & 1) != 0);
  };
  put(3, 4);
  put(static_cast<std::uint32_t>(index), 4);
  put(static_cast<std::uint32_t>(total - 1), 4);
  put(static_cast<std::uint32_t>(parity), 8);
  for (const QrSegment& s : segments) {
    put(static_cast<std::uint32_t>(s.getMode().getModeBits()), 4);
    put(static_cast<std::uint32_t>(s.getNumChars()), s.getMode().numCharCountBits(version));
    bits.insert(bits.end(), s.getData().begin(), s.getData().end());
  }
  const std::size_t capacity = std::size_t(dataCodewords) * 8;
  put(0, int(std::min<std::size_t>(4, capacity - bits.size())));
  while (bits.size() % 8 != 0)
    bits.push_back(false);
  for (std::uint32_t pad = 0xEC; bits.size() < capacity; pad ^= 0xEC ^ 0x11)
    put(pad, 8);
  std::vector<std::uint8_t> bytes(std::size_t(dataCodewords), 0);
  for (std::size_t i = 0; i < bits.size(); ++i)
    bytes[i / 8] = std::uint8_t(bytes[i / 8] | (bits[i] ? 0x80 >> (i % 8) : 0));
  return bytes;
}

// Every piece of a UTF-8 series carries the ECI after its structured append
// header, so that each symbol reads alone as text.
TEST(EciSeries, EveryPieceCarriesTheHeaderAndReadsAloneAsText) {
  for (const int designator : {26, 899, 16384}) {
    auto e = std::make_unique<qr::TQREncoder>();
    e->SetCode(qrtest::Utf8Text(60, static_cast<std::uint32_t>(designator)));
    e->SetEci(designator);
    e->SetMode(qr::qrConnect);
    e->SetCount(3);
    e->SetVersion(10);
    e->SetEclevel(1);
    e->SetEmode(qr::miByte);
    e->LoadCode();
    e->DivideData();
    e->CheckParameters();
    ASSERT_EQ(e->Count(), 3);
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("ECI " + std::to_string(designator) + ", piece " + std::to_string(k));
      ASSERT_TRUE(e->FillPiece(k));
      ASSERT_TRUE(e->BuildSymbol());
      const std::string piece(e->Work().Piece.begin(), e->Work().Piece.end());
      const int n = qr::VersionSpecs()[10].Levels[1].DataCodewords;
      const std::vector<std::uint8_t> expected =
          SeriesCodewords(k - 1, 3, e->Parity(), EciAndBytes(designator, piece), 10, n);
      EXPECT_EQ(std::vector<std::uint8_t>(e->Work().Symbol.DataCodewords.begin(),
                                          e->Work().Symbol.DataCodewords.begin() + n),
                expected);
      const qrtest::TDecoded d = qrtest::DecodeSymbol(*e);
      ASSERT_TRUE(d.Valid) << d.Error;
      EXPECT_TRUE(d.HasEci);
      EXPECT_EQ(d.Bytes, piece);
      EXPECT_EQ(d.SequenceIndex, k - 1);
      if (designator == qr::EciUtf8) {
        EXPECT_EQ(d.Text, piece);
      }
    }
  }
}

// Whole characters only, none cut at either end.
bool IsWholeUtf8(const std::string& s) {
  return !s.empty() && qr::FirstInvalidUtf8(s) == s.size();
}

// UTF-8 data is divided between characters: no piece starts inside one, and
// every piece, read alone, is the text of its bytes.
TEST(EciSeries, Utf8DivisionNeverSplitsACharacter) {
  for (const int count : {2, 3, 7, 16, 40}) {
    auto e = std::make_unique<qr::TQREncoder>();
    e->SetCode(qrtest::Utf8Text(150, static_cast<std::uint32_t>(count)));
    e->SetEci(qr::EciUtf8);
    e->SetMode(count > 16 ? qr::qrPlus : qr::qrConnect);
    e->SetCount(count);
    e->LoadCode();
    e->DivideData();
    e->CheckParameters();
    std::string joined;
    for (int k = 1; k <= e->Count(); ++k) {
      const auto piece = e->PieceBytes(k);
      const std::string bytes(piece.begin(), piece.end());
      SCOPED_TRACE("count " + std::to_string(count) + ", piece " + std::to_string(k));
      EXPECT_TRUE(IsWholeUtf8(bytes));
      joined += bytes;
    }
    EXPECT_EQ(joined, e->Code());
    EXPECT_GE(e->Count(), count - 1); // a boundary moved past the end merges the last pieces
  }
}

// Under UTF-8 the bytes of 日本語 look like Shift_JIS Kanji pairs; they must
// be written in byte mode, or a reader would decode them as Shift_JIS.
TEST(EciUtf8, NeverWritesKanjiMode) {
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetEci(qr::EciUtf8);
  const std::string text = "日本語のテキスト 2026";
  for (const qr::TSegmentation division : {qr::sgRule, qr::sgOptimal}) {
    e->SetSegmentation(division);
    ASSERT_TRUE(qrtest::BuildSingle(*e, text, {3, 1}));
    const qrtest::TDecoded d = qrtest::DecodeSymbol(*e);
    ASSERT_TRUE(d.Valid) << d.Error;
    EXPECT_EQ(d.Text, text);
  }
  EXPECT_FALSE(qrtest::BuildSingle(*e, "\x93\xfa\x96\x7b", {3, 1, qr::miKanji}));
  e->SetEci(qr::NoEci);
  EXPECT_TRUE(qrtest::BuildSingle(*e, "\x93\xfa\x96\x7b", {3, 1, qr::miKanji}));
}

} // namespace
