// Every Micro QR size, level and mask and every rMQR size and level, with
// data of each mode, module for module against zint (Debian's package).
// The data is of one mode only, so that both encoders write one segment.
#include <gtest/gtest.h>

#include <string>

#include "micro_tables.h"
#include "mode_samples.h"
#include "oracle_process.h"
#include "rmqr_tables.h"

namespace {

using qr::TCompactOptions;
using qr::TSymbology;
using qrtest::ModeSamples;

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The most characters of a sample the options' size holds; 0 when none.
int MostCharacters(const qrtest::TModeSample& sample, TCompactOptions o) {
  o.SegmentMode = sample.Mode;
  int n = 0;
  for (;; ++n) {
    try {
      qr::EncodeCompact(AsBytes(sample.Bytes(n + 1)), o);
    } catch (const qr::EEncodeError&) {
      return n;
    }
  }
}

// A short and a full symbol of each mode the size writes.
template <typename Compare> void ForEachSample(const TCompactOptions& o, Compare compare) {
  for (const auto& sample : ModeSamples) {
    const int most = MostCharacters(sample, o);
    if (most == 0)
      continue;
    for (const int n : {1, (most + 1) / 2, most})
      compare(sample, n);
  }
}

class ZintMatrix : public ::testing::Test {
protected:
  void SetUp() override {
    if (!qrtest::HaveProgram("zint"))
      GTEST_SKIP() << "zint is not installed (Debian package zint)";
  }
};

TEST_F(ZintMatrix, EveryMicroVersionLevelAndMask) {
  int compared = 0;
  for (int v = 1; v <= qr::MicroVersions; ++v) {
    for (int level = 0; level <= 2; ++level) {
      if (!qr::MicroHasLevel(v, level))
        continue;
      for (int mask = -1; mask <= 3; ++mask) {
        TCompactOptions o;
        o.Symbology = TSymbology::Micro;
        o.Version = v;
        o.Eclevel = level;
        o.Mask = mask;
        ForEachSample(o, [&](const qrtest::TModeSample& sample, int n) {
          TCompactOptions each = o;
          each.SegmentMode = sample.Mode;
          const qr::TCompactSymbol ours = qr::EncodeCompact(AsBytes(sample.Bytes(n)), each);
          const std::string zintOptions =
              "--vers=" + std::to_string(v) + " --secure=" + std::to_string(level + 1) +
              (mask >= 0 ? " --mask=" + std::to_string(mask) : std::string());
          EXPECT_EQ(qrtest::SymbolRows(ours),
                    qrtest::ZintRows(97, zintOptions, sample.Utf8(n), ours.Width()))
              << ours.Name() << " mask " << mask << ", " << n << " " << sample.Name
              << " characters";
          ++compared;
        });
      }
    }
  }
  // M1 numeric, M2 two modes, M3 and M4 four: 3 lengths each, 5 mask choices.
  EXPECT_EQ(compared, 5 * 3 * (1 + 2 * 2 + 2 * 4 + 3 * 4));
}

TEST_F(ZintMatrix, EveryRmqrSizeAndLevel) {
  int compared = 0;
  for (int v = 1; v <= qr::RmqrSizes; ++v) {
    for (const int level : {qr::EclevelM, qr::EclevelH}) {
      TCompactOptions o;
      o.Symbology = TSymbology::Rmqr;
      o.Version = v;
      o.Eclevel = level;
      ForEachSample(o, [&](const qrtest::TModeSample& sample, int n) {
        TCompactOptions each = o;
        each.SegmentMode = sample.Mode;
        const qr::TCompactSymbol ours = qr::EncodeCompact(AsBytes(sample.Bytes(n)), each);
        const std::string zintOptions =
            "--vers=" + std::to_string(v) + " --secure=" + (level == qr::EclevelM ? "2" : "4");
        EXPECT_EQ(qrtest::SymbolRows(ours),
                  qrtest::ZintRows(145, zintOptions, sample.Utf8(n), ours.Width()))
            << ours.Name() << ", " << n << " " << sample.Name << " characters";
        ++compared;
      });
    }
  }
  EXPECT_EQ(compared, 32 * 2 * 4 * 3);
}

// Mixed data, divided into modes by each encoder: the fewest bits give one
// division here, so zint's and ours must agree.
TEST_F(ZintMatrix, MixedDataInTheFewestBits) {
  const char* const texts[] = {"12345678AB", "ABC123456789DEF", "abc123",       "HELLO1234567890",
                               "A1B2C3",     "PART-0042/7 x3",  "abc123DEF456", "LOT 2026-12-16 A"};
  const struct {
    TSymbology Symbology;
    int Barcode;
    int Version;
    int Eclevel;
    const char* ZintOptions;
  } sizes[] = {
      {TSymbology::Micro, 97, 3, qr::EclevelL, "--vers=3 --secure=1"},
      {TSymbology::Micro, 97, 4, qr::EclevelL, "--vers=4 --secure=1"},
      {TSymbology::Micro, 97, 4, qr::EclevelM, "--vers=4 --secure=2"},
      {TSymbology::Rmqr, 145, 6, qr::EclevelM, "--vers=6 --secure=2"},
      {TSymbology::Rmqr, 145, 11, qr::EclevelH, "--vers=11 --secure=4"},
      {TSymbology::Rmqr, 145, 32, qr::EclevelH, "--vers=32 --secure=4"},
  };
  int compared = 0;
  for (const auto& size : sizes) {
    for (const char* text : texts) {
      TCompactOptions o;
      o.Symbology = size.Symbology;
      o.Version = size.Version;
      o.Eclevel = size.Eclevel;
      qr::TCompactSymbol ours;
      try {
        ours = qr::EncodeCompact(AsBytes(text), o);
      } catch (const qr::EEncodeError&) {
        continue; // too long for the size
      }
      EXPECT_EQ(qrtest::SymbolRows(ours),
                qrtest::ZintRows(size.Barcode, size.ZintOptions, text, ours.Width()))
          << ours.Name() << ", " << text;
      ++compared;
    }
  }
  EXPECT_GE(compared, 30);
}

} // namespace
