// Data spread over several symbols: each piece is read back on its own and the
// pieces put together again, as a scanner collecting a series would.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "qr_encoder.h"
#include "sample_text.h"
#include "symbol_reader.h"

namespace {

// True when no two-byte character of the text is cut off at its end.
// (MixedText's single bytes are never lead bytes, so the walk is unambiguous.)
bool EndsOnCharacterBoundary(const std::string& s) {
  size_t i = 0;
  while (i < s.size())
    i += qrtest::IsKanjiLead(static_cast<unsigned char>(s[i])) ? 2 : 1;
  return i == s.size();
}

std::uint8_t XorOfBytes(const std::string& s) {
  std::uint8_t x = 0;
  for (const char c : s)
    x ^= static_cast<std::uint8_t>(c);
  return x;
}

struct TSeriesCase {
  int Count;
  int Version;
  int Eclevel;
  int Length;       // bytes of mixed text
  qr::TQRMode Mode; // what DivideData makes of Count
};

class Series : public testing::TestWithParam<TSeriesCase> {};

TEST_P(Series, EveryPieceReadsBackAndTheyJoinToTheData) {
  const TSeriesCase c = GetParam();
  const std::string text = qrtest::MixedText(c.Length, static_cast<std::uint32_t>(c.Count));
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetCode(text);
  e->SetMode(qr::qrConnect);
  e->SetCount(c.Count);
  e->SetVersion(c.Version);
  e->SetEclevel(c.Eclevel);
  e->LoadCode();
  e->DivideData();
  e->CheckParameters();
  ASSERT_EQ(e->Count(), c.Count);
  ASSERT_EQ(e->Mode(), c.Mode);

  const bool connected = c.Mode == qr::qrConnect;
  std::string joined;
  for (int k = 1; k <= e->Count(); ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    ASSERT_TRUE(e->FillPiece(k));
    ASSERT_TRUE(e->BuildSymbol());
    const qrtest::TDecoded d = qrtest::DecodeSymbol(*e);
    ASSERT_TRUE(d.Valid) << d.Error;
    EXPECT_TRUE(EndsOnCharacterBoundary(d.Bytes));
    EXPECT_EQ(d.SequenceIndex, connected ? k - 1 : -1);
    EXPECT_EQ(d.SequenceSize, connected ? c.Count : -1);
    if (connected) {
      EXPECT_EQ(d.SequenceId, std::to_string(XorOfBytes(text)));
    }
    joined += d.Bytes;
  }
  EXPECT_EQ(joined, text);
}

INSTANTIATE_TEST_SUITE_P(Roundtrip, Series,
                         testing::Values(TSeriesCase{2, 2, 0, 40, qr::qrConnect},
                                         TSeriesCase{3, 5, 1, 180, qr::qrConnect},
                                         TSeriesCase{16, 10, 1, 1600, qr::qrConnect},
                                         TSeriesCase{16, 40, 3, 16 * 1000, qr::qrConnect},
                                         TSeriesCase{20, 3, 0, 600, qr::qrPlus}),
                         [](const testing::TestParamInfo<TSeriesCase>& p) {
                           return std::string(p.param.Mode == qr::qrConnect ? "Connect" : "Plus")
                               .append(std::to_string(p.param.Count))
                               .append("V")
                               .append(std::to_string(p.param.Version));
                         });

} // namespace
