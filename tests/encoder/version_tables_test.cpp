/*
 * Checks the version table against literal rows taken from small, middle and large versions, and
 * then against rules that must hold for all 40 versions at all four levels. The table is indexed
 * by version number, its levels run L, M, Q, H, and its per-mode arrays run numeric, alphanumeric,
 * byte, Kanji. DataBits recomputes segment lengths on its own, so the stored capacities are tested
 * against the codeword counts and not against themselves. The last test follows the same numbers
 * through the encoder's Capacity.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "encoder_fixture.h"
#include "version_tables.h"

namespace {

const qr::TVersionSpecs& Tables() {
  return qr::VersionSpecs();
}

// A version number is used as the index without subtracting one, which leaves entry 0 as a blank.
// Comparing raw bytes covers every field, later additions too, but also any padding, which must be
// zero as well.
TEST(VersionTables, EntryZeroIsAllZeros) {
  const qr::TVersionSpec& zero = Tables()[0];
  const auto* bytes = reinterpret_cast<const unsigned char*>(&zero);
  EXPECT_TRUE(std::all_of(bytes, bytes + sizeof zero, [](unsigned char b) { return b == 0; }));
}

// The data codewords are listed by level; align holds only the positions in use, so its size is
// the expected AlignCount.
struct TellingRow {
  int version, side, total, remainder;
  std::array<int, 4> data;
  std::vector<int> align;
};

TEST(VersionTables, TellingRows) {
  // The remainder is what the modules leave after whole codewords: version 2 has 44 x 8 = 352
  // codeword bits and 7 more modules to fill.
  const TellingRow rows[] = {
      {1, 21, 26, 0, {19, 16, 13, 9}, {}},
      {2, 25, 44, 7, {34, 28, 22, 16}, {6, 18}},
      {7, 45, 196, 0, {156, 124, 88, 66}, {6, 22, 38}},
      {14, 73, 581, 3, {461, 365, 261, 197}, {6, 26, 46, 66}},
      {22, 105, 1258, 4, {1006, 782, 568, 442}, {6, 26, 50, 74, 98}},
      {32, 145, 2465, 3, {1955, 1541, 1115, 845}, {6, 34, 60, 86, 112, 138}},
      {40, 177, 3706, 0, {2956, 2334, 1666, 1276}, {6, 30, 58, 86, 114, 142, 170}},
  };
  for (const TellingRow& row : rows) {
    SCOPED_TRACE(row.version);
    const qr::TVersionSpec& s = Tables()[row.version];
    EXPECT_EQ(s.Number, row.version);
    EXPECT_EQ(s.Side, row.side);
    EXPECT_EQ(s.TotalCodewords, row.total);
    EXPECT_EQ(s.RemainderBits, row.remainder);
    for (int l = 0; l < 4; ++l)
      EXPECT_EQ(s.Levels[l].DataCodewords, row.data[l]);
    ASSERT_EQ(s.AlignCount, static_cast<int>(row.align.size()));
    // Goes through all seven slots, so those after AlignCount must be 0: version 2 has 6, 18 and
    // then five zeros.
    for (size_t i = 0; i < 7; ++i)
      EXPECT_EQ(s.AlignPos[i], i < row.align.size() ? row.align[i] : 0);
  }
}

TEST(VersionTables, CountBitsChangeAtVersions10And27) {
  // Byte mode goes from 8 to 16 bits at version 10 and stays there, so only the other three modes
  // change at version 27.
  const std::array<int, 4> small{10, 9, 8, 8}, medium{12, 11, 16, 10}, large{14, 13, 16, 12};
  for (int v = 1; v <= 40; ++v) {
    EXPECT_EQ(Tables()[v].CountBits, v <= 9 ? small : v <= 26 ? medium : large) << "version " << v;
  }
}

struct BlockRow {
  int version, level;
  qr::TBlockKind first, second;
};

TEST(VersionTables, BlockKinds) {
  // Each kind gives blocks, codewords per block, data codewords per block and correctable errors.
  // For 5-Q, 2 x 33 + 2 x 34 = 134 codewords carry 2 x 15 + 2 x 16 = 62 of data. An empty second
  // kind means that all blocks are alike.
  const BlockRow rows[] = {
      {1, 0, {1, 26, 19, 2}, {}},
      {1, 3, {1, 26, 9, 8}, {}},
      {3, 0, {1, 70, 55, 7}, {}},
      {5, 2, {2, 33, 15, 9}, {2, 34, 16, 9}},
      {7, 2, {2, 32, 14, 9}, {4, 33, 15, 9}},
      {7, 3, {4, 39, 13, 13}, {1, 40, 14, 13}},
      {22, 3, {34, 37, 13, 12}, {}},
      {40, 0, {19, 148, 118, 15}, {6, 149, 119, 15}},
      {40, 3, {20, 45, 15, 15}, {61, 46, 16, 15}},
  };
  auto same = [](const qr::TBlockKind& a, const qr::TBlockKind& b) {
    return a.BlockCount == b.BlockCount && a.BlockCodewords == b.BlockCodewords &&
           a.BlockDataCodewords == b.BlockDataCodewords && a.Correctable == b.Correctable;
  };
  for (const BlockRow& row : rows) {
    const qr::TLevelSpec& l = Tables()[row.version].Levels[row.level];
    SCOPED_TRACE(std::to_string(row.version) + "-" + "LMQH"[row.level]);
    EXPECT_EQ(l.KindCount, row.second.BlockCount == 0 ? 1 : 2);
    EXPECT_TRUE(same(l.Kinds[0], row.first));
    // With a single kind the second entry must be all zeros, not leftovers.
    EXPECT_TRUE(same(l.Kinds[1], row.second));
  }
  // Version 5 is the first with two kinds.
  for (int v = 1; v < 5; ++v)
    for (int l = 0; l < 4; ++l)
      EXPECT_EQ(Tables()[v].Levels[l].KindCount, 1);
}

TEST(VersionTables, Capacities) {
  struct Row {
    int version, level;
    std::array<int, 4> chars;
  };
  const Row rows[] = {
      {1, 0, {41, 25, 17, 10}},         {1, 3, {17, 10, 7, 4}},
      {10, 1, {513, 311, 213, 131}},    {40, 0, {7089, 4296, 2953, 1817}},
      {40, 3, {3057, 1852, 1273, 784}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Tables()[row.version].Levels[row.level].MaxChars, row.chars);
}

// Bits a segment of n characters of mode m takes, from the standard's bit costs.
int DataBits(int m, int n) {
  switch (m) {
  case 0:
    // Three digits share 10 bits; one left over takes 4 and two take 7. Eight digits: 2 x 10 + 7 =
    // 27.
    return 10 * (n / 3) + (n % 3 == 0 ? 0 : n % 3 == 1 ? 4 : 7);
  case 1:
    // Pairs take 11 bits and a single last character 6, so 25 characters take 12 x 11 + 6 = 138.
    return 11 * (n / 2) + 6 * (n % 2);
  case 2:
    return 8 * n;
  default:
    return 13 * n;
  }
}

TEST(VersionTables, InvariantsHoldForEveryVersionAndLevel) {
  for (int v = 1; v <= 40; ++v) {
    const qr::TVersionSpec& s = Tables()[v];
    EXPECT_EQ(s.Side, 17 + 4 * v);
    for (int l = 0; l < 4; ++l) {
      SCOPED_TRACE(std::to_string(v) + "-" + "LMQH"[l]);
      const qr::TLevelSpec& level = s.Levels[l];
      int total = 0, data = 0;
      for (int k = 0; k < level.KindCount; ++k) {
        total += level.Kinds[k].BlockCount * level.Kinds[k].BlockCodewords;
        data += level.Kinds[k].BlockCount * level.Kinds[k].BlockDataCodewords;
      }
      EXPECT_EQ(total, s.TotalCodewords);
      EXPECT_EQ(data, level.DataCodewords);
      if (level.KindCount == 2) {
        // The longer blocks have one codeword more and it is a data codeword, so both kinds have
        // equally many error correction codewords.
        EXPECT_EQ(level.Kinds[1].BlockCodewords, level.Kinds[0].BlockCodewords + 1);
        EXPECT_EQ(level.Kinds[1].BlockDataCodewords, level.Kinds[0].BlockDataCodewords + 1);
      } else {
        EXPECT_EQ(level.Kinds[1].BlockCount, 0);
      }
      for (int m = 0; m < 4; ++m) {
        const int n = level.MaxChars[m];
        const int budget = level.DataCodewords * 8;
        // Tests the capacity from both sides: n characters fit behind the 4-bit mode indicator and
        // the count, and n + 1 do not. For 1-L numeric, 41 digits take 4 + 10 + 137 = 151 of 152
        // bits, while 42 take 154.
        EXPECT_LE(4 + s.CountBits[m] + DataBits(m, n), budget) << "mode " << m;
        EXPECT_GT(4 + s.CountBits[m] + DataBits(m, n + 1), budget) << "mode " << m;
      }
    }
  }
}

TEST(VersionTables, CapacityFollowsModeAndCount) {
  qr::TQREncoder e;
  // A new encoder answers as version 1, level L, alphanumeric, the 25 in the table above.
  EXPECT_EQ(e.Capacity(), 25);
  e.SetCount(3);
  EXPECT_EQ(e.Capacity(), 75);
  // Back to one symbol first, or the numeric 41 would be multiplied by three as well.
  e.SetCount(1);
  e.SetEmode(0);
  EXPECT_EQ(e.Capacity(), 41);
  e.SetEclevel(3);
  e.SetEmode(3);
  EXPECT_EQ(e.Capacity(), 4);
}

} // namespace
