// The size tables against the symbology standards' published totals: for
// each size and level, the most characters of each mode one symbol holds,
// found by encoding, and the codewords the module layout leaves for data.
#include <gtest/gtest.h>

#include <string>

#include "compact_symbol.h"
#include "micro_tables.h"
#include "mode_samples.h"
#include "rmqr_encoder.h"

namespace {

using qr::TSymbology;

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

int MostCharacters(TSymbology symbology, int version, int eclevel, int mode) {
  qr::TCompactOptions o;
  o.Symbology = symbology;
  o.Version = version;
  o.Eclevel = eclevel;
  o.SegmentMode = mode;
  int n = 0;
  for (;; ++n) {
    try {
      qr::EncodeCompact(AsBytes(qrtest::ModeSamples[mode].Bytes(n + 1)), o);
    } catch (const qr::EEncodeError&) {
      return n;
    }
  }
}

struct TCapacityRow {
  const char* Name; // size and level
  int Version;
  int Eclevel;
  int Numeric, Alphanumeric, Byte, Kanji; // 0 where the size lacks the mode
};

// The Micro QR capacities as ISO/IEC 18004 tabulates them.
constexpr TCapacityRow MicroCapacities[] = {
    {"M1", 1, qr::EclevelL, 5, 0, 0, 0},      {"M2-L", 2, qr::EclevelL, 10, 6, 0, 0},
    {"M2-M", 2, qr::EclevelM, 8, 5, 0, 0},    {"M3-L", 3, qr::EclevelL, 23, 14, 9, 6},
    {"M3-M", 3, qr::EclevelM, 18, 11, 7, 4},  {"M4-L", 4, qr::EclevelL, 35, 21, 15, 9},
    {"M4-M", 4, qr::EclevelM, 30, 18, 13, 8}, {"M4-Q", 4, qr::EclevelQ, 21, 13, 9, 5},
};

// rMQR capacities from ISO/IEC 23941: the smallest and the largest 7-high
// symbol at both levels, the narrow R11x27 and R13x27, and the largest symbol.
constexpr TCapacityRow RmqrCapacities[] = {
    {"R7x43-M", 1, qr::EclevelM, 12, 7, 5, 3},
    {"R7x43-H", 1, qr::EclevelH, 5, 3, 2, 1},
    {"R7x139-M", 5, qr::EclevelM, 102, 62, 42, 26},
    {"R7x139-H", 5, qr::EclevelH, 54, 33, 22, 14},
    {"R11x27-M", 11, qr::EclevelM, 14, 8, 6, 3},
    {"R13x27-M", 17, qr::EclevelM, 26, 16, 11, 6},
    {"R17x139-M", 32, qr::EclevelM, 361, 219, 150, 92},
};

void ExpectCapacities(TSymbology symbology, const TCapacityRow& row) {
  const int expected[] = {row.Numeric, row.Alphanumeric, row.Byte, row.Kanji};
  for (int mode = 0; mode < 4; ++mode) {
    EXPECT_EQ(MostCharacters(symbology, row.Version, row.Eclevel, mode), expected[mode])
        << row.Name << ", " << qrtest::ModeSamples[mode].Name;
  }
}

TEST(CapacityTable, MicroQrCharactersPerModeAndLevel) {
  for (const TCapacityRow& row : MicroCapacities)
    ExpectCapacities(TSymbology::Micro, row);
}

TEST(CapacityTable, RmqrCharactersPerModeAndLevel) {
  for (const TCapacityRow& row : RmqrCapacities)
    ExpectCapacities(TSymbology::Rmqr, row);
}

// The codewords of every size fill exactly the modules its function
// patterns leave (less fewer than eight remainder bits), and each level's
// blocks add up to them.
TEST(CapacityTable, RmqrCodewordsFillTheLayout) {
  qr::TRmqrEncoder encoder;
  ASSERT_TRUE(encoder.Load({}, true));
  for (int v = 1; v <= qr::RmqrSizes; ++v) {
    const qr::TRmqrShape& shape = qr::RmqrShapes()[std::size_t(v - 1)];
    ASSERT_TRUE(encoder.Build({v - 1, qr::RmqrLevelM, -1, -1}));
    const qr::TCompactMatrix& m = encoder.Matrix();
    int free = 0;
    for (int r = 0; r < m.Height(); ++r) {
      for (int c = 0; c < m.Width(); ++c)
        free += !m.IsFunction(r, c);
    }
    EXPECT_EQ(free, 8 * shape.TotalCodewords + shape.RemainderBits)
        << "R" << shape.Height << "x" << shape.Width;
    EXPECT_LT(shape.RemainderBits, 8) << "R" << shape.Height << "x" << shape.Width;
    for (const qr::TRmqrLevel& level : shape.Levels) {
      EXPECT_EQ(level.DataCodewords + level.BlockCount * level.EccPerBlock, shape.TotalCodewords)
          << "R" << shape.Height << "x" << shape.Width;
    }
  }
}

TEST(CapacityTable, MicroCodewordsFillTheSymbol) {
  // Modules less the finder and separator (64), the timing patterns and the
  // format information: the data and error correction bits.
  for (int v = 1; v <= qr::MicroVersions; ++v) {
    const qr::TMicroVersion& shape = qr::MicroVersionRows()[std::size_t(v)];
    const int free = shape.Side * shape.Side - 64 - 2 * (shape.Side - 8) - 15;
    for (const qr::TMicroLevel& level : shape.Levels) {
      if (level.DataBits > 0) {
        EXPECT_EQ(level.DataBits + 8 * level.EccCodewords, free) << "M" << v;
      }
    }
  }
}

} // namespace
