#include <gtest/gtest.h>

#include <cstring>

#include "character_classes.h"
#include "data_encoding.h"
#include "encoder_fixture.h"
#include "segment_rules.h"

namespace {

using qrtest::Bytes;
using qrtest::EncodeDataOf;
using qrtest::Hex;
using qrtest::RequestFor;

// Reads the segments back out of the data codewords: "mode:count" per segment.
class SegmentReader {
public:
  SegmentReader(const std::vector<std::uint8_t>& codewords, int version)
      : FCodewords(codewords), FVersion(version) {}

  std::vector<std::string> Segments() {
    const auto& countBits = qr::VersionSpecs()[FVersion].CountBits;
    const int total = static_cast<int>(FCodewords.size()) * 8;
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
      v = v << 1 | ((FCodewords[std::size_t(FPos / 8)] >> (7 - FPos % 8)) & 1);
    return v;
  }
  const std::vector<std::uint8_t>& FCodewords;
  int FVersion;
  int FPos = 0;
};

std::vector<std::string> AutoSegments(const std::string& text, int version = 1) {
  const auto data = EncodeDataOf(RequestFor(text, version));
  EXPECT_TRUE(data.Fits) << text;
  return SegmentReader(data.Codewords, version).Segments();
}

using Segs = std::vector<std::string>;

TEST(DataEncoding, NumericGoldenCodewords) {
  for (int emode : {-1, 0}) {
    const auto data = EncodeDataOf(RequestFor("01234567", 1, 1, emode));
    ASSERT_TRUE(data.Fits);
    EXPECT_EQ(Hex(data.Codewords, 16), "10 20 0C 56 61 80 EC 11 EC 11 EC 11 EC 11 EC 11");
  }
}

TEST(DataEncoding, AlphanumericGoldenCodewords) {
  const auto data = EncodeDataOf(RequestFor("AC-42"));
  ASSERT_TRUE(data.Fits);
  EXPECT_EQ(Hex(data.Codewords, 19), "20 29 CE E7 21 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC");
  EXPECT_EQ(data.LastMode, 1);
}

TEST(DataEncoding, FortyOneDigitsFillVersion1L) {
  const std::string digits(41, '9');
  const auto data = EncodeDataOf(RequestFor(digits));
  ASSERT_TRUE(data.Fits);
  EXPECT_EQ(Segs({"N:41"}), SegmentReader(data.Codewords, 1).Segments());
  EXPECT_NE(data.Codewords[18], 0xEC);
  EXPECT_NE(data.Codewords[18], 0x11);
  EXPECT_FALSE(EncodeDataOf(RequestFor(std::string(42, '9'))).Fits);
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
    const auto lead = static_cast<std::uint8_t>(c.pair[0]),
               trail = static_cast<std::uint8_t>(c.pair[1]);
    EXPECT_EQ(qr::KanjiValue(lead, trail), c.value);
    const auto data = EncodeDataOf(RequestFor(c.pair, 1, 0, 3));
    ASSERT_TRUE(data.Fits);
    // mode 1000, count 00000001, then 13 bits of value
    const std::vector<std::uint8_t>& w = data.Codewords;
    const int bits = (w[1] & 0x0F) << 9 | w[2] << 1 | w[3] >> 7;
    EXPECT_EQ(bits, c.value);
  }
}

TEST(DataEncoding, EmptyPiece) {
  const auto data = EncodeDataOf(RequestFor(""));
  ASSERT_TRUE(data.Fits);
  EXPECT_EQ(Hex(data.Codewords, 4), "00 EC 11 EC");
  EXPECT_EQ(data.LastMode, -1);
  EXPECT_EQ(data.Codewords[18], 0x11);

  const auto fixed = EncodeDataOf(RequestFor("", 1, 0, 2));
  ASSERT_TRUE(fixed.Fits);
  EXPECT_EQ(SegmentReader(fixed.Codewords, 1).Segments(), Segs({"B:0"}));
}

TEST(DataEncoding, StructuredAppendHeader) {
  qr::TSymbolRequest request = RequestFor("01234567", 1, 1);
  request.Header = {true, 1, 3, 0x40, qr::NoEci}; // the second of three, parity 0x40
  const auto data = EncodeDataOf(request);
  ASSERT_TRUE(data.Fits);
  EXPECT_EQ(Hex(data.Codewords, 11), "31 24 01 02 00 C5 66 18 00 EC 11");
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
    const auto data = EncodeDataOf(RequestFor(c.text, 1, 0, c.emode));
    EXPECT_EQ(data.Fits, c.result == 0) << c.text;
    if (data.Fits) {
      EXPECT_EQ(data.LastMode, c.emode) << c.text;
    }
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
      const bool digit = b >= '0' && b <= '9';
      EXPECT_EQ(EncodeDataOf(RequestFor(text, 1, 0, qr::miNumeric)).Fits, digit)
          << "byte " << b << " at " << place;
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
      const std::string text = Bytes({0x93, 0x5F, lead, trail});
      const bool pair =
          qr::IsKanjiPair(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
      EXPECT_EQ(EncodeDataOf(RequestFor(text, 1, 0, qr::miKanji)).Fits, pair)
          << std::hex << lead << " " << trail;
    }
  }
  EXPECT_FALSE(EncodeDataOf(RequestFor(Bytes({0x93, 0x5F, 0x93}), 1, 0, qr::miKanji)).Fits)
      << "half a pair at the end";
}

TEST(DataEncoding, TheLastSegmentGivesEmodeR) {
  EXPECT_EQ(EncodeDataOf(RequestFor("ab1234")).LastMode, 0);
  // Through the component's encoder: a piece that does not fit leaves EmodeR alone.
  auto e = qrtest::Prepared("ab1234");
  ASSERT_TRUE(e->DataFits());
  EXPECT_EQ(e->EmodeR(), 0);
  e->SetCode(std::string(42, '1'));
  e->LoadCode();
  e->DivideData();
  ASSERT_TRUE(e->FillPiece(1));
  EXPECT_FALSE(e->DataFits());
  EXPECT_EQ(e->EmodeR(), 0);
  // A fixed mode is the mode every symbol is written in.
  auto fixed = qrtest::Prepared("ab1234", 1, 0, qr::miByte);
  ASSERT_TRUE(fixed->BuildSymbol());
  EXPECT_EQ(fixed->EmodeR(), qr::miByte);
}

// The three steps one by one: the segments, their bit stream, the codewords.
TEST(DataEncoding, StepsOneByOne) {
  const auto work = qrtest::NewWork();
  const std::string text = "AC-42";
  const qr::TDataChoice choice{1, 0, -1, qr::sgRule, true};
  const qr::TSegments segments =
      qr::ChooseSegments(qrtest::BytesOf(text), choice, 19 * 8, work->Segments);
  ASSERT_EQ(segments.List.size(), 1u);
  EXPECT_EQ(segments.List[0].Mode, qr::miAlphanumeric);
  EXPECT_EQ(segments.List[0].Length, 5);
  EXPECT_EQ(segments.Bits, 4 + 9 + 2 * 11 + 6);
  EXPECT_TRUE(segments.Writable);

  std::uint8_t* out = work->DataCodewords.data();
  const int bits = qr::WriteBitStream({}, qrtest::BytesOf(text), segments.List, 1, {out, 19 + 8});
  EXPECT_EQ(bits, segments.Bits);
  qr::FinishCodewords(bits, 19, work->DataCodewords);
  EXPECT_EQ(Hex(out, 19), "20 29 CE E7 21 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC");
}

// The terminator is shortened where fewer than four bits are left, zero bits
// end the codeword, and the pad codewords take turns to the end, also past a
// run of seven.
TEST(DataEncoding, TerminatorAndPadCodewords) {
  struct Case {
    int bits; // ones already written
    int codewords;
    const char* expected;
  };
  const Case cases[] = {
      {0, 3, "00 EC 11"},
      {4, 3, "F0 EC 11"},
      {6, 2, "FC 00"},
      {14, 2, "FF FC"}, // two bits of terminator
      {16, 2, "FF FF"}, // full: none
      {8, 12, "FF 00 EC 11 EC 11 EC 11 EC 11 EC 11"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out(std::size_t(c.codewords) + 8, 0);
    for (int i = 0; i < c.bits; ++i)
      out[std::size_t(i / 8)] |= std::uint8_t(0x80 >> (i % 8));
    qr::FinishCodewords(c.bits, c.codewords, out);
    EXPECT_EQ(Hex(out.data(), c.codewords), c.expected) << c.bits << " bits";
  }
}

// The structured append header takes 20 bits; the ECI header four and its
// designator in one, two or three bytes.
TEST(DataEncoding, HeaderBits) {
  struct Case {
    qr::TDataHeader header;
    int bits;
  };
  const Case cases[] = {
      {{}, 0},
      {{true, 0, 2, 0, qr::NoEci}, 20},
      {{false, 0, 1, 0, qr::EciUtf8}, 12},
      {{false, 0, 1, 0, 127}, 12},
      {{false, 0, 1, 0, 128}, 20},
      {{false, 0, 1, 0, 16383}, 20},
      {{false, 0, 1, 0, 16384}, 28},
      {{true, 3, 16, 0xFF, qr::MaxEciDesignator}, 48},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qr::HeaderBits(c.header), c.bits) << c.header.Eci;
}

} // namespace
