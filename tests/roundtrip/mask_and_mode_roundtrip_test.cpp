// Fixed masks and fixed modes, read back by zxing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qr_encoder.h"
#include "sample_text.h"
#include "symbol_builder.h"
#include "symbol_reader.h"
#include "version_tables.h"

namespace {

// Needs the encoder to hold a built symbol already. A failed ASSERT_TRUE returns from this helper
// only, so the caller's loop goes on to its next case.
void ExpectReadBack(const qr::TQREncoder& e, const std::string& text, int eclevel) {
  const qrtest::TDecoded d = qrtest::DecodeSymbol(e);
  ASSERT_TRUE(d.Valid) << d.Error;
  EXPECT_EQ(d.Bytes, text);
  EXPECT_EQ(d.EcLevel, qrtest::LevelName(eclevel));
}

// Versions without and with version information, and the largest.
constexpr int MaskVersions[] = {1, 6, 7, 23, 40};

TEST(FixedMask, EveryPatternReadsBack) {
  auto e = std::make_unique<qr::TQREncoder>();
  for (const int v : MaskVersions) {
    for (int mask = 0; mask < 8; ++mask) {
      // Eight masks over four levels use each level twice: masks 1 and 5 both give level 1.
      const int l = mask % 4;
      // The byte capacity is only a starting length, since mixed runs can take more or fewer bits
      // than plain bytes; what really fits is found below.
      const int n = qr::VersionSpecs()[v].Levels[l].MaxChars[qr::miByte];
      const std::string text = qrtest::MixedText(n, static_cast<std::uint32_t>(mask));
      SCOPED_TRACE(std::to_string(v) + "-" + qrtest::LevelName(l) + " mask " +
                   std::to_string(mask));
      // Mode -1 leaves the segmentation automatic while the mask stays fixed. The call also leaves
      // the symbol of the returned prefix in the encoder, which is what gets decoded next.
      const std::string fitted = qrtest::LongestFittingPrefix(*e, text, {v, l, -1, mask});
      ASSERT_FALSE(fitted.empty());
      ExpectReadBack(*e, fitted, l);
    }
  }
}

struct TModeCase {
  const char* Name;
  int Emode;
  std::string Text;
};

// Each fixed mode, with count indicators of every length (versions 9/10 and 26/27 switch them).
TEST(FixedMode, EveryModeReadsBack) {
  // The lengths must fit version 1 at level 0, the smallest symbol in the loop: 41 digits, 25
  // alphanumerics, 17 bytes or 10 Kanji fill it.
  const TModeCase cases[] = {
      {"numeric", qr::miNumeric, qrtest::DigitText(41, 1)},
      {"alphanumeric", qr::miAlphanumeric, qrtest::AlphanumericText(25, 2)},
      {"byte", qr::miByte, qrtest::ByteText(17, 3)},
      {"digits as bytes", qr::miByte, qrtest::DigitText(17, 4)},
      {"Kanji as bytes", qr::miByte, qrtest::KanjiText(8, 5)},
      {"kanji", qr::miKanji, qrtest::KanjiText(10, 6)},
  };
  auto e = std::make_unique<qr::TQREncoder>();
  for (const TModeCase& c : cases) {
    for (const int v : {1, 9, 10, 26, 27, 40}) {
      SCOPED_TRACE(std::string(c.Name) + " at version " + std::to_string(v));
      ASSERT_TRUE(qrtest::BuildSingle(*e, c.Text, {v, 0, c.Emode}));
      ExpectReadBack(*e, c.Text, 0);
    }
  }
}

} // namespace
