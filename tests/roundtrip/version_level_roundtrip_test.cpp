// Every version and level, filled to capacity with each kind of data, read back by zxing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qr_encoder.h"
#include "sample_text.h"
#include "symbol_builder.h"
#include "symbol_reader.h"
#include "version_tables.h"

namespace {

struct TSample {
  const char* Kind;
  int Mode; // the one mode that carries the text
  std::string Text;
};

// Texts of a single mode that sit exactly at the table's capacity for that mode.
std::vector<TSample> CapacitySamples(const qr::TLevelSpec& level, int version,
                                     bool withAlphanumeric) {
  const auto seed = static_cast<std::uint32_t>(version);
  std::vector<TSample> samples = {
      {"numeric", qr::miNumeric, qrtest::DigitText(level.MaxChars[qr::miNumeric], seed)},
      {"byte", qr::miByte, qrtest::ByteText(level.MaxChars[qr::miByte], seed)},
      {"kanji", qr::miKanji, qrtest::KanjiText(level.MaxChars[qr::miKanji], seed)},
  };
  if (withAlphanumeric) {
    samples.push_back({"alphanumeric", qr::miAlphanumeric,
                       qrtest::AlphanumericText(level.MaxChars[qr::miAlphanumeric], seed)});
  }
  return samples;
}

void ExpectReadBack(const qr::TQREncoder& e, const std::string& text, int eclevel) {
  const qrtest::TDecoded d = qrtest::DecodeSymbol(e);
  ASSERT_TRUE(d.Valid) << d.Error;
  EXPECT_EQ(d.Bytes, text);
  EXPECT_EQ(d.EcLevel, qrtest::LevelName(eclevel));
  EXPECT_EQ(d.SequenceIndex, -1);
}

class EveryVersion : public testing::TestWithParam<int> {
protected:
  std::unique_ptr<qr::TQREncoder> e = std::make_unique<qr::TQREncoder>();
};

TEST_P(EveryVersion, FixedModeDataAtCapacity) {
  const int v = GetParam();
  for (int l = 0; l < 4; ++l) {
    for (const TSample& s : CapacitySamples(qr::VersionSpecs()[v].Levels[l], v, true)) {
      SCOPED_TRACE(std::to_string(v) + "-" + qrtest::LevelName(l) + " " + s.Kind);
      ASSERT_TRUE(qrtest::BuildSingle(*e, s.Text, {v, l, s.Mode}));
      ExpectReadBack(*e, s.Text, l);
    }
  }
}

// Automatic mode must find the single segment by itself.
TEST_P(EveryVersion, AutomaticModeAtCapacity) {
  const int v = GetParam();
  for (int l = 0; l < 4; ++l) {
    for (const TSample& s : CapacitySamples(qr::VersionSpecs()[v].Levels[l], v, false)) {
      SCOPED_TRACE(std::to_string(v) + "-" + qrtest::LevelName(l) + " " + s.Kind);
      ASSERT_TRUE(qrtest::BuildSingle(*e, s.Text, {v, l}));
      ExpectReadBack(*e, s.Text, l);
    }
  }
}

// Alphanumeric text that begins with a digit: the digit joins the letters
// after it and that segment ends there, so every later digit opens another
// segment. Such text holds less than the single-mode capacity, but what fits
// must read back exactly.
TEST_P(EveryVersion, AlphanumericTextStartingWithADigit) {
  const int v = GetParam();
  for (int l = 0; l < 4; ++l) {
    const int n = qr::VersionSpecs()[v].Levels[l].MaxChars[qr::miAlphanumeric];
    const std::string text = qrtest::LongestFittingPrefix(
        *e, std::string("1").append(qrtest::AlphanumericText(n - 1, static_cast<std::uint32_t>(v))),
        {v, l});
    SCOPED_TRACE(std::to_string(v) + "-" + qrtest::LevelName(l));
    ASSERT_GT(text.size(), 1u);
    ExpectReadBack(*e, text, l);
  }
}

TEST_P(EveryVersion, MixedDataNearCapacity) {
  const int v = GetParam();
  for (int l = 0; l < 4; ++l) {
    SCOPED_TRACE(std::to_string(v) + "-" + qrtest::LevelName(l));
    // Numeric capacity bounds what any mix of modes can hold.
    const int bound = qr::VersionSpecs()[v].Levels[l].MaxChars[qr::miNumeric];
    const std::string text = qrtest::LongestFittingPrefix(
        *e, qrtest::MixedText(bound, static_cast<std::uint32_t>(v)), {v, l});
    ASSERT_FALSE(text.empty());
    ExpectReadBack(*e, text, l);
  }
}

TEST_P(EveryVersion, ShortAndEmptyInput) {
  const int v = GetParam();
  const std::string shortText =
      std::string("V").append(std::to_string(v)).append("-").append(qrtest::KanjiText(1, 0));
  for (int l = 0; l < 4; ++l) {
    for (const std::string& text : {shortText, std::string()}) {
      SCOPED_TRACE(std::to_string(v) + "-" + qrtest::LevelName(l) + " '" + text + "'");
      ASSERT_TRUE(qrtest::BuildSingle(*e, text, {v, l}));
      ExpectReadBack(*e, text, l);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Roundtrip, EveryVersion,
                         testing::Range(qr::MinVersion, qr::MaxVersion + 1),
                         [](const testing::TestParamInfo<int>& p) {
                           return std::string("V").append(std::to_string(p.param));
                         });

} // namespace
