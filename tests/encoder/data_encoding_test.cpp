#include <gtest/gtest.h>

#include <cstring>

#include "character_classes.h"
#include "encoder_fixture.h"
#include "encoder_probe.h"

namespace {

using qrtest::Bytes;
using qrtest::Hex;
using qrtest::Prepared;

// Reads the segments back out of the data codewords: "mode:count" per segment.
class SegmentReader {
public:
  explicit SegmentReader(const qr::TEncoderProbe& e) : FE(e) {}

  std::vector<std::string> Segments() {
    const auto& countBits = FE.FVersionSpecs[FE.FVersion].CountBits;
    const int total = FE.FVersionSpecs[FE.FVersion].Levels[FE.FEclevel].DataCodewords * 8;
    std::vector<std::string> out;
    while (total - FPos >= 4) {
      const int indicator = Read(4);
      int m = -1;
      switch (indicator) {
      case 1:
        m = 0;
        break;
      case 2:
        m = 1;
        break;
      case 4:
        m = 2;
        break;
      case 8:
        m = 3;
        break;
      case 3:
        out.push_back("SA:" + std::to_string(Read(4)) + "/" + std::to_string(Read(4)) + "/" +
                      std::to_string(Read(8)));
        continue;
      default:
        return out; // terminator
      }
      const int n = Read(countBits[m]);
      out.push_back(std::string("NABK").substr(m, 1) + ":" + std::to_string(n));
      const int bits[] = {10 * (n / 3) + (n % 3 == 1   ? 4
                                          : n % 3 == 2 ? 7
                                                       : 0),
                          11 * (n / 2) + 6 * (n % 2), 8 * n, 13 * n};
      FPos += bits[m];
    }
    return out;
  }

private:
  int Read(int n) {
    int v = 0;
    for (int i = 0; i < n; ++i, ++FPos)
      v = v << 1 | ((FE.FDataCodewords[FPos / 8] >> (7 - FPos % 8)) & 1);
    return v;
  }
  const qr::TEncoderProbe& FE;
  int FPos = 0;
};

std::vector<std::string> AutoSegments(const std::string& text, int version = 1) {
  auto e = Prepared(text, version);
  EXPECT_EQ(e->EncodeAutoMode(), 0) << text;
  return SegmentReader(*e).Segments();
}

using Segs = std::vector<std::string>;

TEST(DataEncoding, NumericGoldenCodewords) {
  for (int emode : {-1, 0}) {
    auto e = Prepared("01234567", 1, 1, emode);
    ASSERT_EQ(emode == -1 ? e->EncodeAutoMode() : e->EncodeFixedMode(), 0);
    EXPECT_EQ(Hex(e->FDataCodewords.data(), 16), "10 20 0C 56 61 80 EC 11 EC 11 EC 11 EC 11 EC 11");
  }
}

TEST(DataEncoding, AlphanumericGoldenCodewords) {
  auto e = Prepared("AC-42");
  ASSERT_EQ(e->EncodeAutoMode(), 0);
  EXPECT_EQ(Hex(e->FDataCodewords.data(), 19),
            "20 29 CE E7 21 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC");
  EXPECT_EQ(e->FEmodeR, 1);
}

TEST(DataEncoding, FortyOneDigitsFillVersion1L) {
  auto e = Prepared(std::string(41, '9'));
  ASSERT_EQ(e->EncodeAutoMode(), 0);
  EXPECT_EQ(Segs({"N:41"}), SegmentReader(*e).Segments());
  EXPECT_NE(e->FDataCodewords[18], 0xEC);
  EXPECT_NE(e->FDataCodewords[18], 0x11);
  EXPECT_EQ(Prepared(std::string(42, '9'))->EncodeAutoMode(), -1);
}

TEST(DataEncoding, AutomaticSegmentation) {
  struct Case {
    std::string text;
    int version;
    Segs segments;
  };
  const Case cases[] = {
      {"1234567A", 1, {"A:8"}}, // tie merges
      {"12345678A", 1, {"N:8", "A:1"}},
      {"ab123", 1, {"B:5"}}, // tie merges
      {"ab1234", 1, {"B:2", "N:4"}},
      {"AB123456789CD", 1, {"A:13"}}, // enclosed run absorbed
      {"AB12345678901234567890CD", 1, {"A:2", "N:20", "A:2"}},
      {"a12345678b", 1, {"B:1", "N:8", "B:1"}},
      {"a123456b", 9, {"B:1", "N:6", "B:1"}},
      {"a123456b", 10, {"B:8"}}, // longer count indicators
      {Bytes({0x41, 0x93, 0x5F, 0x42}), 1, {"A:1", "K:1", "A:1"}},
      {Bytes({0xEB, 0xC0}), 1, {"B:2"}}, // beyond the Kanji range
      {Bytes({'A', 0x82}), 1, {"B:2"}},  // lone lead byte at the end
      {Bytes({0x82, 0x20}), 1, {"B:2"}}, // lead byte with an invalid second byte
      {"1AB2", 1, {"A:3", "N:1"}},       // a joined dearer run ends the segment
      {"1ABCD2EFGH", 1, {"A:5", "A:5"}},
      {Bytes({'V', 0x8A, 0xBF, 'x'}), 1, {"A:1", "K:1", "B:1"}}, // Kanji never merges
      {"", 1, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutoSegments(c.text, c.version), c.segments) << c.text;
}

TEST(DataEncoding, KanjiValues) {
  struct Case {
    std::string pair;
    int value;
  };
  const Case cases[] = {{Bytes({0x93, 0x5F}), 0x0D9F},
                        {Bytes({0xE4, 0xAA}), 0x1AAA},
                        {Bytes({0xEB, 0xBF}), 0x1FFF},
                        {Bytes({0x81, 0x40}), 0x0000}};
  for (const Case& c : cases) {
    auto e = Prepared(c.pair, 1, 0, 3);
    ASSERT_EQ(e->EncodeFixedMode(), 0);
    // mode 1000, count 00000001, then 13 bits of value
    const int bits =
        (e->FDataCodewords[1] & 0x0F) << 9 | e->FDataCodewords[2] << 1 | e->FDataCodewords[3] >> 7;
    EXPECT_EQ(bits, c.value);
  }
}

TEST(DataEncoding, EmptyPiece) {
  auto e = Prepared("");
  e->FEmodeR = 2;
  ASSERT_EQ(e->EncodeAutoMode(), 0);
  EXPECT_EQ(Hex(e->FDataCodewords.data(), 4), "00 EC 11 EC");
  EXPECT_EQ(e->FEmodeR, -1);
  EXPECT_EQ(e->FDataCodewords[18], 0x11);

  auto fixed = Prepared("", 1, 0, 2);
  ASSERT_EQ(fixed->EncodeFixedMode(), 0);
  EXPECT_EQ(SegmentReader(*fixed).Segments(), Segs({"B:0"}));
}

TEST(DataEncoding, StructuredAppendHeader) {
  auto e = std::make_unique<qr::TEncoderProbe>();
  e->FCode = std::string(3 * 8, '0');
  e->FVersion = 1;
  e->FEclevel = 1;
  e->LoadCode();
  e->FCount = 3;
  e->DivideData();
  e->CheckParameters();
  ASSERT_EQ(e->FMode, qr::qrConnect);
  std::memcpy(e->FPiece.data(), "01234567", 8);
  e->FPieceLen = 8;
  e->FPieceNo = 2;
  e->FParity = 0x40;
  ASSERT_EQ(e->EncodeAutoMode(), 0);
  EXPECT_EQ(Hex(e->FDataCodewords.data(), 11), "31 24 01 02 00 C5 66 18 00 EC 11");
}

TEST(DataEncoding, FixedModeRejectsWhatItCannotRepresent) {
  struct Case {
    std::string text;
    int emode;
    int result;
  };
  const Case cases[] = {
      {"123a", 0, -1},
      {"0123", 0, 0},
      {"abc", 1, -1},
      {"ABC $%*+-./:", 1, 0},
      {Bytes({0x93, 0x5F, 0x93}), 3, -1},
      {Bytes({0xEB, 0xC0}), 3, -1},
      {Bytes({0x93, 0x5F}), 3, 0},
      {Bytes({0x00, 0xFF}), 2, 0},
      {std::string(18, 'x'), 2, -1},
  };
  for (const Case& c : cases) {
    auto e = Prepared(c.text, 1, 0, c.emode);
    e->FEmodeR = 7;
    EXPECT_EQ(e->EncodeFixedMode(), c.result) << c.text;
    EXPECT_EQ(e->FEmodeR, 7) << "fixed mode leaves EmodeR alone";
  }
}

// Numeric pieces are checked eight bytes at a time, then byte by byte: every
// byte value in the first and last place of a word and in the tail, where a
// carry from the byte before could spill.
TEST(DataEncoding, FixedNumericModeTakesDigitsOnly) {
  for (int place : {0, 6, 7, 8, 15, 16}) {
    for (int b = 0; b < 256; ++b) {
      std::string text(17, '9');
      text[static_cast<std::size_t>(place)] = static_cast<char>(b);
      auto e = Prepared(text, 1, 0, qr::miNumeric);
      const bool digit = b >= '0' && b <= '9';
      EXPECT_EQ(e->EncodeFixedMode(), digit ? 0 : -1) << "byte " << b << " at " << place;
    }
  }
}

// Fixed Kanji mode takes whole pairs inside the Kanji ranges: the bytes at
// each edge of the lead and trail ranges, in the second pair of a piece.
TEST(DataEncoding, FixedKanjiModeTakesKanjiPairsOnly) {
  const int leads[] = {0x40, 0x80, 0x81, 0x9F, 0xA0, 0xDF, 0xE0, 0xEB, 0xEC, 0xFC};
  const int trails[] = {0x3F, 0x40, 0x7E, 0x7F, 0x80, 0xBF, 0xC0, 0xFC, 0xFD};
  for (int lead : leads) {
    for (int trail : trails) {
      auto e = Prepared(Bytes({0x93, 0x5F, lead, trail}), 1, 0, qr::miKanji);
      const bool pair =
          qr::IsKanjiPair(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
      EXPECT_EQ(e->EncodeFixedMode(), pair ? 0 : -1) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_EQ(Prepared(Bytes({0x93, 0x5F, 0x93}), 1, 0, qr::miKanji)->EncodeFixedMode(), -1)
      << "half a pair at the end";
}

TEST(DataEncoding, TheLastSegmentGivesEmodeR) {
  auto e = Prepared("ab1234");
  ASSERT_EQ(e->EncodeAutoMode(), 0);
  EXPECT_EQ(e->FEmodeR, 0);
  auto failing = Prepared(std::string(42, '1'));
  failing->FEmodeR = 1;
  EXPECT_EQ(failing->EncodeAutoMode(), -1);
  EXPECT_EQ(failing->FEmodeR, 1);
}

} // namespace
