// Every instruction set the processor has, on random data of every mode:
// the symbol reads back through zxing, holds module for module what
// qrcodegen makes of the same codewords with the same mask, and is the
// symbol the portable code makes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "instruction_set.h"
#include "qr_encoder.h"
#include "qrcodegen_compare.h"
#include "sample_text.h"
#include "symbol_builder.h"
#include "symbol_reader.h"
#include "version_tables.h"

namespace {

struct TModeText {
  const char* Kind;
  int Emode; // -1: automatic, on mixed text
  std::string (*Text)(int, std::uint32_t);
};

const TModeText ModeTexts[] = {
    {"numeric", qr::miNumeric, qrtest::DigitText},
    {"alphanumeric", qr::miAlphanumeric, qrtest::AlphanumericText},
    {"byte", qr::miByte, qrtest::ByteText},
    {"kanji", qr::miKanji, qrtest::KanjiText},
    {"mixed", -1, qrtest::MixedText},
};

// A random length up to the capacity of the mode (numeric capacity for mixed text).
int RandomLength(const qr::TLevelSpec& level, int emode, std::mt19937& rng) {
  const int capacity = level.MaxChars[emode < 0 ? qr::miNumeric : emode];
  return 1 + static_cast<int>(rng() % static_cast<unsigned>(capacity));
}

TEST(EveryInstructionSet, RandomDataOfEveryModeReadsBackAndMatchesQrcodegen) {
  auto e = std::make_unique<qr::TQREncoder>();
  auto portable = std::make_unique<qr::TQREncoder>();
  portable->SetInstructionSet(qr::TInstructionSet::Portable);
  std::mt19937 rng(9);
  for (qr::TInstructionSet set : qr::AvailableInstructionSets()) {
    e->SetInstructionSet(set);
    for (int v = qr::MinVersion; v <= qr::MaxVersion; ++v) {
      const int l = v % 4;
      for (const TModeText& m : ModeTexts) {
        const int n = RandomLength(qr::VersionSpecs()[v].Levels[l], m.Emode, rng);
        const std::string text =
            qrtest::LongestFittingPrefix(*e, m.Text(n, rng()), {v, l, m.Emode});
        SCOPED_TRACE(std::string(qr::InstructionSetName(set)) + " " + std::to_string(v) + "-" +
                     qrtest::LevelName(l) + " " + m.Kind + " of " + std::to_string(text.size()) +
                     " bytes");
        ASSERT_FALSE(text.empty());
        const qrtest::TDecoded d = qrtest::DecodeSymbol(*e);
        ASSERT_TRUE(d.Valid) << d.Error;
        EXPECT_EQ(d.Bytes, text);
        EXPECT_EQ(qrtest::MatrixDifference(*e, qrtest::SameCodewordsByQrcodegen(*e)), "");
        ASSERT_TRUE(qrtest::BuildSingle(*portable, text, {v, l, m.Emode}));
        EXPECT_EQ(e->MasktypeR(), portable->MasktypeR());
        EXPECT_EQ(qrtest::MatrixDifference(*e, qrtest::SameCodewordsByQrcodegen(*portable)), "");
      }
    }
  }
}

} // namespace
