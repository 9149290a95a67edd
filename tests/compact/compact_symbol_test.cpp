// The one-call encoder of the small symbols: which size it chooses, what it
// refuses, and the readings of -v's names.
#include <gtest/gtest.h>

#include <string>

#include "compact_symbol.h"
#include "version_tables.h"

namespace {

using qr::TCompactOptions;
using qr::TSymbology;

qr::TCompactSymbol Encode(const std::string& data, TCompactOptions o) {
  return qr::EncodeCompact({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, o);
}

TCompactOptions Micro(int eclevel = qr::EclevelL) {
  TCompactOptions o;
  o.Symbology = TSymbology::Micro;
  o.Eclevel = eclevel;
  return o;
}

TCompactOptions Rmqr(int height = 0, int eclevel = qr::EclevelM) {
  TCompactOptions o;
  o.Symbology = TSymbology::Rmqr;
  o.Height = height;
  o.Eclevel = eclevel;
  return o;
}

TEST(CompactSearch, MicroTakesTheSmallestSizeForTheData) {
  const struct {
    const char* Data;
    int Eclevel;
    const char* Name;
  } cases[] = {
      {"12345", qr::EclevelL, "M1"},    // five digits fill M1
      {"123456", qr::EclevelL, "M2-L"}, // one more needs M2
      {"AB", qr::EclevelL, "M2-L"},     // M1 writes digits only
      {"ab", qr::EclevelL, "M3-L"},     // M2 has no byte mode
      {"12345", qr::EclevelM, "M2-M"},  // M1 has no level M
      {"1", qr::EclevelQ, "M4-Q"},      // only M4 has level Q
      {"HELLO WORLD 12", qr::EclevelL, "M3-L"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Encode(c.Data, Micro(c.Eclevel)).Name(), c.Name) << c.Data;
}

TEST(CompactSearch, RmqrTakesTheLeastAreaOrTheNarrowestOfAHeight) {
  // R11x27 (297 modules) is the smallest symbol; R13x27 (351) holds more
  // than R9x43 (387) in less area.
  EXPECT_EQ(Encode("1", Rmqr()).Name(), "R11x27-M");
  EXPECT_EQ(Encode(std::string(20, '7'), Rmqr()).Name(), "R13x27-M");
  EXPECT_EQ(Encode("1", Rmqr(7)).Name(), "R7x43-M");
  const qr::TCompactSymbol lot = Encode("LOT 2026-12-16 A", Rmqr(7));
  EXPECT_EQ(lot.Height(), 7);
  EXPECT_EQ(lot.Name(), "R7x59-M");
  EXPECT_EQ(Encode("LOT 2026-12-16 A", Rmqr(7, qr::EclevelH)).Name(), "R7x99-H");
}

TEST(CompactSearch, TheLargestSymbolsHoldTheirCapacityAndNoMore) {
  TCompactOptions o = Rmqr();
  EXPECT_EQ(Encode(std::string(361, '9'), o).Name(), "R17x139-M");
  EXPECT_THROW(Encode(std::string(362, '9'), o), qr::EEncodeError);
  EXPECT_EQ(Encode(std::string(35, '9'), Micro()).Name(), "M4-L");
  EXPECT_THROW(Encode(std::string(36, '9'), Micro()), qr::EEncodeError);
}

TEST(CompactSearch, MixedDataIsDividedIntoModes) {
  // 8 digits then 2 letters: numeric then alphanumeric (3+5+27 + 3+4+11 =
  // 53 bits with M4's headers) fits M4-L (128 bits) and M3-L (84 bits),
  // where byte mode alone (3+5+80 = 88 bits at M4) would not fit M3-L.
  EXPECT_EQ(Encode("12345678AB", Micro()).Name(), "M3-L");
}

TEST(CompactErrors, SettingsTheSymbologyLacks) {
  const struct {
    TCompactOptions Options;
    const char* Data;
    const char* Message;
  } cases[] = {
      {Micro(qr::EclevelH), "1", "Micro QR has levels L, M and Q, not H"},
      {Rmqr(0, qr::EclevelL), "1", "rMQR has levels M and H, not L"},
      {Rmqr(8), "1", "rMQR heights are 7, 9, 11, 13, 15 and 17, not 8"},
      {[] {
         TCompactOptions o = Micro();
         o.Version = 1;
         o.SegmentMode = qr::miAlphanumeric;
         return o;
       }(),
       "A", "the data does not fit M1 in the mode asked for, or the mode cannot write it"},
      {[] {
         TCompactOptions o = Micro(qr::EclevelM);
         o.Version = 1;
         return o;
       }(),
       "1", "M1 has no level M"},
      {[] {
         TCompactOptions o = Rmqr(9);
         o.Version = 1;
         return o;
       }(),
       "1", "R7x43 is not 9 high"},
      {[] {
         TCompactOptions o = Micro();
         o.Mask = 4;
         return o;
       }(),
       "1", "Micro QR has masks 0 to 3, not 4"},
  };
  for (const auto& c : cases) {
    try {
      Encode(c.Data, c.Options);
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const qr::EEncodeError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
}

TEST(CompactErrors, DataLongerThanAnySymbolHolds) {
  EXPECT_THROW(Encode(std::string(2000, 'x'), Rmqr()), qr::EEncodeError);
  EXPECT_THROW(Encode(std::string(16, 'x'), Micro()), qr::EEncodeError);
}

TEST(CompactNames, SizesByName) {
  EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Micro, "m3"), 3);
  EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Rmqr, "R7x43"), 1);
  EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Rmqr, "r11X27"), 11);
  EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Rmqr, "R17x139"), 32);
  EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Rmqr, "R7x27"), std::nullopt);
  EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Micro, "M5"), std::nullopt);
  EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Micro, "R7x43"), std::nullopt);
  for (int v = 1; v <= 32; ++v) {
    const std::string name = qr::CompactVersionName(TSymbology::Rmqr, v);
    EXPECT_EQ(qr::ParseCompactVersion(TSymbology::Rmqr, name), v) << name;
  }
}

} // namespace
