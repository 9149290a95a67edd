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
  o.Mode = sample.Mode;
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
          each.Mode = sample.Mode;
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
        each.Mode = sample.Mode;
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

} // namespace
