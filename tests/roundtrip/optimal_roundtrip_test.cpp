// The fewest-bits division read back by zxing: data of every class, and
// mixtures, in every group of count indicator lengths.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "qr_encoder.h"
#include "sample_text.h"
#include "symbol_builder.h"
#include "symbol_reader.h"
#include "version_tables.h"

namespace {

// ASCII with a Kanji character now and then, as in addresses and price lists.
std::string ScatteredKanji(int n, std::uint32_t seed) {
  // The same seed gives the same text. When a two-byte character is drawn with one byte to go, the
  // result is n + 1 bytes long.
  std::mt19937 rng(seed);
  const std::string kanji = qrtest::KanjiText(64, seed);
  std::string s;
  while (static_cast<int>(s.size()) < n) {
    if (rng() % 8 == 0) {
      // An even offset keeps the two bytes of a character together: a draw of 5 takes bytes 10 and
      // 11.
      const size_t k = 2 * (rng() % 64);
      s += kanji.substr(k, 2);
    } else {
      s.push_back(static_cast<char>(' ' + rng() % 95));
    }
  }
  return s;
}

struct TDataKind {
  const char* Name;
  std::string (*Make)(int n, std::uint32_t seed);
};

// Each maker is asked for about n bytes, so the Kanji entry halves n, a character being two bytes.
const TDataKind Kinds[] = {
    {"digits", qrtest::DigitText},
    {"alphanumerics", qrtest::AlphanumericText},
    {"bytes", qrtest::ByteText},
    {"Kanji", [](int n, std::uint32_t seed) { return qrtest::KanjiText(n / 2, seed); }},
    {"mixed runs", qrtest::MixedText},
    {"random bytes", qrtest::AnyByteText},
    {"scattered Kanji", ScatteredKanji},
};

TEST(OptimalRoundTrip, EveryKindOfDataReadsBack) {
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetSegmentation(qr::sgOptimal);
  std::uint32_t seed = 100;
  for (const TDataKind& kind : Kinds) {
    for (const int v : {1, 9, 10, 26, 27, 40}) {
      // The seed still has its value from before the increment below, so the level shifts between
      // kinds: version 1 gets (1 + 100) % 4 = 1 for digits and (1 + 106) % 4 = 3 for
      // alphanumerics.
      const int l = (v + static_cast<int>(seed)) % 4;
      // Digits are the densest data, so eight more than their capacity overruns the symbol for
      // every kind, and the prefix ends where the symbol is full.
      const int n = qr::VersionSpecs()[v].Levels[l].MaxChars[qr::miNumeric] + 8;
      const std::string text = kind.Make(n, ++seed);
      SCOPED_TRACE(std::string(kind.Name) + " at " + std::to_string(v) + "-" +
                   qrtest::LevelName(l));
      const std::string fitted = qrtest::LongestFittingPrefix(*e, text, {v, l, -1, -1});
      ASSERT_FALSE(fitted.empty());
      const qrtest::TDecoded d = qrtest::DecodeSymbol(*e);
      ASSERT_TRUE(d.Valid) << d.Error;
      EXPECT_EQ(d.Bytes, fitted);
    }
  }
}

// A symbol that holds more with the fewest-bits division still reads back whole.
TEST(OptimalRoundTrip, HoldsAtLeastWhatTheRuleHolds) {
  for (const TDataKind& kind : Kinds) {
    const std::string text = kind.Make(600, 7);
    auto rule = std::make_unique<qr::TQREncoder>();
    auto optimal = std::make_unique<qr::TQREncoder>();
    optimal->SetSegmentation(qr::sgOptimal);
    SCOPED_TRACE(kind.Name);
    // Both encoders get the same text, version and level and differ only in the division. A text
    // that fits whole gives equal sizes, hence greater or equal below.
    const std::string byRule = qrtest::LongestFittingPrefix(*rule, text, {12, 1, -1, -1});
    const std::string byOptimal = qrtest::LongestFittingPrefix(*optimal, text, {12, 1, -1, -1});
    EXPECT_GE(byOptimal.size(), byRule.size());
    // The encoder still holds the symbol of its longest prefix, so no rebuild is needed.
    const qrtest::TDecoded d = qrtest::DecodeSymbol(*optimal);
    ASSERT_TRUE(d.Valid) << d.Error;
    EXPECT_EQ(d.Bytes, byOptimal);
  }
}

} // namespace
