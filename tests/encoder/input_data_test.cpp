#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "encoder_fixture.h"
#include "encoder_probe.h"

namespace {

using qr::TEncoderProbe;
using qrtest::Bytes;

std::string DataOf(const TEncoderProbe& e) {
  return std::string(e.FData.begin(), e.FData.begin() + e.FLen);
}

TEST(FindChar, PositionsAreOneBased) {
  EXPECT_EQ(qr::FindChar('~', "a~b~", 1), 2);
  EXPECT_EQ(qr::FindChar('~', "a~b~", 3), 4);
  EXPECT_EQ(qr::FindChar('~', "a~b~", 5), 0);
  EXPECT_EQ(qr::FindChar('~', "a~b~", 0), 0);
  EXPECT_EQ(qr::FindChar('x', "a~b~", 1), 0);
}

struct EscapeCase {
  std::string code;
  bool binaryOperation;
  std::string data;
  bool binary;
  bool operationAfter;
};

TEST(LoadCodeData, EscapesAndFailures) {
  const EscapeCase cases[] = {
      {"A~0D0A~B", true, Bytes({0x41, 0x0D, 0x0A, 0x42}), false, true},
      {"~00~", true, Bytes({0x00}), true, true},
      {"50~~", true, "50~", false, true},
      {"~7e~", true, "~", false, true},
      {"~~", true, "~", false, true},
      {"~1b~x~7F~", true, Bytes({0x1B, 'x', 0x7F}), true, true},
      {"no tilde", true, "no tilde", false, true},
      {"A~0~B", true, "A~0~B", false, false}, // odd count
      {"A~0G~", true, "A~0G~", false, false}, // not hexadecimal
      {"A~41", true, "A~41", false, false},   // no closing tilde
      {"A~4", true, "A~4", false, false},
      {"A~0D0A~B", false, "A~0D0A~B", false, false},
      {"", true, "", false, true},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.code);
    TEncoderProbe e;
    e.FCode = c.code;
    e.FBinaryOperation = c.binaryOperation;
    e.LoadCode();
    EXPECT_EQ(DataOf(e), c.data);
    EXPECT_EQ(e.FBinary, c.binary);
    EXPECT_EQ(e.FBinaryOperation, c.operationAfter);
    ASSERT_EQ(e.FData.size(), c.data.size() + 4);
    for (size_t i = c.data.size(); i < e.FData.size(); ++i)
      EXPECT_EQ(e.FData[i], 0);
  }
}

std::vector<int> Offsets(const TEncoderProbe& e) {
  return std::vector<int>(e.FOffsets.begin(), e.FOffsets.begin() + e.FCount + 1);
}

struct DivisionCase {
  std::string data;
  int count;
  qr::TQRMode mode;
  std::vector<int> offsets;
  qr::TQRMode modeAfter;
};

TEST(DivideData, PieceSizes) {
  const DivisionCase cases[] = {
      {"", 1, qr::qrSingle, {0, 0}, qr::qrSingle},
      {"", 4, qr::qrConnect, {0, 0}, qr::qrSingle},
      {std::string(10, 'a'), 3, qr::qrSingle, {0, 4, 8, 10}, qr::qrConnect},
      {std::string(10, 'a'), 4, qr::qrSingle, {0, 3, 6, 9, 10}, qr::qrConnect},
      {std::string(9, 'a'), 4, qr::qrSingle, {0, 2, 4, 6, 9}, qr::qrConnect},
      {std::string(5, 'a'), 4, qr::qrSingle, {0, 1, 2, 3, 5}, qr::qrConnect},
      {std::string(3, 'a'), 5, qr::qrSingle, {0, 1, 2, 3}, qr::qrConnect},
      {std::string(10, 'a'), 5, qr::qrPlus, {0, 2, 4, 6, 8, 10}, qr::qrPlus},
      {std::string(10, 'a'), 1, qr::qrConnect, {0, 10}, qr::qrSingle},
      // A boundary on a trail byte moves back by one.
      {Bytes({'A', 'B', 0x82, 0xA0, 'C', 'D'}), 2, qr::qrSingle, {0, 2, 6}, qr::qrConnect},
      // Forward when it cannot move back; the second cannot move and ends the division.
      {Bytes({0x82, 0xA0, 0x82, 0xA0}), 4, qr::qrSingle, {0, 2, 4}, qr::qrConnect},
  };
  for (const DivisionCase& c : cases) {
    SCOPED_TRACE(c.data + " / " + std::to_string(c.count));
    TEncoderProbe e;
    e.FCode = c.data;
    e.LoadCode();
    e.FCount = c.count;
    e.FMode = c.mode;
    e.DivideData();
    EXPECT_EQ(Offsets(e), c.offsets);
    EXPECT_EQ(e.FMode, c.modeAfter);
    EXPECT_NO_THROW(e.CheckParameters());
  }
}

TEST(DivideData, ManyPiecesBecomePlusMode) {
  TEncoderProbe e;
  e.FCode = std::string(5000, '7');
  e.LoadCode();
  e.FCount = 1024;
  e.DivideData();
  EXPECT_EQ(e.FCount, 1024);
  EXPECT_EQ(e.FMode, qr::qrPlus);
  for (int k = 1; k < 1024; ++k)
    ASSERT_EQ(e.FOffsets[k] - e.FOffsets[k - 1], 4) << k;
  EXPECT_EQ(e.FOffsets[1024] - e.FOffsets[1023], 908);

  e.FCount = 17;
  e.FMode = qr::qrConnect;
  e.DivideData();
  EXPECT_EQ(e.FMode, qr::qrPlus);
}

TEST(DivideData, WithoutTheDoubleByteRuleNoBoundaryMoves) {
  TEncoderProbe e;
  e.FDoubleByteRule = false;
  e.FCode = Bytes({'A', 'B', 0x82, 0xA0, 'C', 'D'});
  e.LoadCode();
  e.FCount = 2;
  e.DivideData();
  EXPECT_EQ(Offsets(e), (std::vector<int>{0, 3, 6}));
}

// The division as the rule states it, scanning back over the lead bytes at
// every boundary: an independent oracle for the one-pass scan.
std::vector<int> OracleOffsets(const std::string& data, int count) {
  const auto lead = [](unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  };
  const auto trailRange = [](unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
  };
  const int len = static_cast<int>(data.size());
  count = std::clamp(std::min(count, len), 1, 1024);
  int chunk = len / count;
  if (chunk * count < len && len > (chunk + 1) * (count - 1))
    ++chunk;
  std::vector<int> offsets = {0};
  int pos = chunk;
  while (static_cast<int>(offsets.size()) < count && pos < len) {
    int leads = 0;
    for (int i = pos - 1; i >= 0 && lead(static_cast<unsigned char>(data[i])); --i)
      ++leads;
    const auto b = static_cast<unsigned char>(data[pos]);
    if (b != 0 && leads % 2 == 1 && trailRange(b)) {
      if (pos - 1 > offsets.back()) {
        --pos;
      } else if (pos + 1 >= len) {
        break;
      } else {
        ++pos;
      }
    }
    offsets.push_back(pos);
    pos += chunk;
  }
  offsets.push_back(len);
  return offsets;
}

TEST(DivideData, OnePassScanAgreesWithTheRuleOnRandomShiftJisLikeData) {
  std::mt19937 random(7);
  const unsigned char alphabet[] = {'A',  0x00, 0x40, 0x7F, 0x81, 0x82,
                                    0x9F, 0xA0, 0xE0, 0xFC, 0xFD};
  for (int round = 0; round < 2000; ++round) {
    std::string data;
    const int length = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < length; ++i)
      data += static_cast<char>(alphabet[std::uniform_int_distribution<int>(0, 10)(random)]);
    const int count = std::uniform_int_distribution<int>(1, 70)(random);
    TEncoderProbe e;
    e.FCode = data;
    e.LoadCode();
    e.FCount = count;
    e.DivideData();
    ASSERT_EQ(Offsets(e), OracleOffsets(data, count))
        << qrtest::Hex(e.FData.data(), e.FLen) << " / " << count;
  }
}

TEST(PieceQueries, PieceBytesAndFitLeaveTheEncoderAsItWas) {
  auto e = qrtest::Prepared("0123456789ABCDEFGHIJ", 1, 3);
  e->FCount = 2;
  e->DivideData();
  e->CheckParameters();
  const auto piece = e->PieceBytes(2);
  EXPECT_EQ(std::string(piece.begin(), piece.end()), "ABCDEFGHIJ");
  EXPECT_TRUE(e->PieceBytes(3).empty()) << "past the division";
  e->FPieceNo = 1;
  e->FEmodeR = 2;
  for (int v = 1; v <= 40; ++v) {
    const bool fits = e->PieceFits(2, v);
    EXPECT_EQ(e->FVersion, 1);
    EXPECT_EQ(e->FEmodeR, 2);
    EXPECT_EQ(e->FPieceNo, 1);
    // The same answer as building the piece in that version.
    auto built = qrtest::Prepared("0123456789ABCDEFGHIJ", v, 3);
    built->FCount = 2;
    built->DivideData();
    built->CheckParameters();
    built->FillPiece(2);
    EXPECT_EQ(fits, built->BuildSymbol()) << v;
  }
  e->FEmode = qr::miNumeric;
  EXPECT_FALSE(e->PieceFits(2, 40)) << "letters in numeric mode";
  EXPECT_TRUE(e->PieceFits(1, 1));
}

struct IllegalCase {
  const char* what;
  void (*spoil)(TEncoderProbe&);
  const char* message;
};

TEST(CheckParameters, NamesTheFirstBadParameter) {
  const IllegalCase cases[] = {
      {"Len", [](TEncoderProbe& e) { e.FLen = -1; }, "Illegal Len : -1"},
      {"Count low", [](TEncoderProbe& e) { e.FCount = 0; }, "Illegal Count : 0"},
      {"Count high", [](TEncoderProbe& e) { e.FCount = 1025; }, "Illegal Count : 1025"},
      {"Mode", [](TEncoderProbe& e) { e.FMode = static_cast<qr::TQRMode>(3); }, "Illegal Mode : 3"},
      {"Column", [](TEncoderProbe& e) { e.FColumn = 0; }, "Illegal Column : 0"},
      {"Column high", [](TEncoderProbe& e) { e.FColumn = 1025; }, "Illegal Column : 1025"},
      {"Single with 2", [](TEncoderProbe& e) { e.FMode = qr::qrSingle; }, "Illegal Count : 3"},
      {"Connect with 17", [](TEncoderProbe& e) { e.FCount = 17; }, "Illegal Count : 17"},
      {"Offset 0", [](TEncoderProbe& e) { e.FOffsets[0] = 1; }, "Illegal Offset[0] : 1"},
      {"Last offset", [](TEncoderProbe& e) { e.FOffsets[3] = 119; }, "Illegal Offset[3] : 119"},
      {"Empty piece", [](TEncoderProbe& e) { e.FOffsets[2] = e.FOffsets[1]; },
       "Illegal Offset[2] : 40"},
  };
  for (const IllegalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TEncoderProbe e;
    e.FCode = std::string(120, 'x');
    e.LoadCode();
    e.FCount = 3;
    e.DivideData();
    ASSERT_EQ(Offsets(e), (std::vector<int>{0, 40, 80, 120}));
    c.spoil(e);
    try {
      e.CheckParameters();
      ADD_FAILURE() << "no exception";
    } catch (const qr::EQRParameterError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(CheckParameters, EmptyDataNeedsOneSinglePiece) {
  TEncoderProbe e;
  e.LoadCode();
  e.DivideData();
  EXPECT_NO_THROW(e.CheckParameters());
  e.FMode = qr::qrConnect;
  EXPECT_THROW(e.CheckParameters(), qr::EQRParameterError);
  e.FMode = qr::qrSingle;
  e.FOffsets[1] = 5;
  try {
    e.CheckParameters();
    ADD_FAILURE();
  } catch (const qr::EQRParameterError& error) {
    EXPECT_STREQ(error.what(), "Illegal Offset[1] : 5");
  }
}

TEST(CheckParameters, ParityIsTheXorOfAllDataInConnectModeOnly) {
  TEncoderProbe e;
  e.FCode = "ABC";
  e.LoadCode();
  e.FCount = 3;
  e.DivideData();
  e.CheckParameters();
  EXPECT_EQ(e.FParity, 0x40);

  e.FCode = "ABCD";
  e.LoadCode();
  e.FCount = 4;
  e.FMode = qr::qrPlus;
  e.DivideData();
  e.CheckParameters();
  EXPECT_EQ(e.FParity, 0x40) << "plus mode keeps the previous parity";
}

} // namespace
