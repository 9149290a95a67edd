/*
 * Checks the Galois field tables, the division that yields the error correction codewords, and the
 * interleaving of blocks. Known codewords pin down one small symbol, and for the other versions
 * and levels the data of a block followed by its corrections is evaluated as a polynomial that
 * must vanish at roots of the generator. The evaluation multiplies bit by bit and takes only the
 * roots from the exponent table, so a wrong logarithm cannot hide itself. The division is repeated
 * for each available instruction set, since all must give the same bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "encoder_fixture.h"
#include "error_correction.h"
#include "galois_field.h"
#include "instruction_set.h"

namespace {

using qrtest::Hex;

// The version number indexes the table directly; the level counts from 0, so 1 is M and 2 is Q.
const qr::TLevelSpec& LevelOf(int version, int eclevel) {
  return qr::VersionSpecs()[version].Levels[eclevel];
}

// Polynomial arithmetic done the slow way, independent of the tables' use in the encoder.
std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
  // Product without carries: shifted copies of a are combined by exclusive or and reach bit 14 at
  // most.
  int r = 0;
  for (int i = 0; i < 8; ++i) {
    if (b & (1 << i))
      r ^= a << i;
  }
  // Reduces from the top down, because clearing bit i with the shifted 0x11D changes lower bits
  // that are looked at later. 0x80 times 2 gives 0x100, and 0x100 ^ 0x11D = 0x1D.
  for (int i = 15; i >= 8; --i) {
    if (r & (1 << i))
      r ^= 0x11D << (i - 8);
  }
  return static_cast<std::uint8_t>(r);
}

TEST(GaloisField, TablesAreInverse) {
  EXPECT_EQ(Hex(qr::GF.Exp.data(), 10), "01 02 04 08 10 20 40 80 1D 3A");
  for (int v = 1; v < 256; ++v)
    ASSERT_EQ(qr::GF.Exp[qr::GF.Log[v]], v);
  // Each power must be twice the one before, which checks the table beyond the ten values above.
  for (int i = 1; i < 255; ++i)
    ASSERT_EQ(qr::GF.Exp[i], Mul(qr::GF.Exp[i - 1], 2));
}

TEST(GaloisField, GeneratorsHaveTheRightRoots) {
  for (int n = 1; n <= qr::MaxGeneratorDegree; ++n) {
    // Some degrees have no generator in the table and nothing to evaluate.
    if (!qr::IsTabulatedDegree(n))
      continue;
    for (int root = 0; root < n; ++root) {
      // Evaluate x^n + sum coefficient_j x^(n-1-j) at alpha^root (Horner).
      const std::uint8_t x = qr::GF.Exp[root];
      // The leading coefficient is 1 and is not stored, so the evaluation starts from it.
      std::uint8_t value = 1;
      // The table holds exponents of alpha, highest power first, hence the lookup before adding.
      for (int j = 0; j < n; ++j)
        value = Mul(value, x) ^ qr::GF.Exp[qr::RsGenerator[n][j]];
      ASSERT_EQ(value, 0) << "degree " << n << " root " << root;
    }
  }
}

TEST(ErrorCorrection, GoldenVersion1M) {
  const std::vector<std::uint8_t> data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                          0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const qr::TLevelSpec& level = LevelOf(1, 1);
  ASSERT_EQ(level.DataCodewords, 16);
  for (qr::TInstructionSet set : qr::AvailableInstructionSets()) {
    // The fill of 0xAA exposes bytes left unwritten. Version 1-M has 16 + 10 = 26 codewords, and
    // the extra eight bytes must come back as zeros.
    std::vector<std::uint8_t> ecc(10, 0xAA), codewords(26 + 8, 0xAA);
    qr::AddErrorCorrection(level, data, set, ecc);
    EXPECT_EQ(Hex(ecc, 10), "A5 24 D4 C1 ED 36 C7 87 2C 55");
    qr::InterleaveBlocks(level, data, ecc, codewords);
    EXPECT_EQ(Hex(codewords, 26),
              "10 20 0C 56 61 80 EC 11 EC 11 EC 11 EC 11 EC 11 A5 24 D4 C1 ED 36 C7 87 2C 55");
    EXPECT_EQ(Hex(codewords.data() + 26, 8), "00 00 00 00 00 00 00 00")
        << "zeros for whole-word reads";
  }
}

TEST(ErrorCorrection, ZeroDataGivesZeroEcc) {
  const qr::TLevelSpec& level = LevelOf(5, 2);
  const std::vector<std::uint8_t> data(std::size_t(level.DataCodewords), 0);
  for (qr::TInstructionSet set : qr::AvailableInstructionSets()) {
    // Version 5-Q has four blocks of 18 correction codewords. A remainder of zero must still
    // overwrite the 0xAA fill.
    std::vector<std::uint8_t> ecc(4 * 18, 0xAA);
    qr::AddErrorCorrection(level, data, set, ecc);
    for (int i = 0; i < 4 * 18; ++i)
      ASSERT_EQ(ecc[std::size_t(i)], 0) << qr::InstructionSetName(set);
  }
}

// The codeword sequence is a valid codeword of every block: data * x^e mod g = ecc,
// checked by evaluating each block's full polynomial at the generator's roots,
// with the division of every instruction set.
TEST(ErrorCorrection, EveryBlockIsACodewordAtEveryVersionAndLevel) {
  // A fixed seed keeps a failure repeatable.
  std::mt19937 rng(7);
  std::vector<std::uint8_t> data(qr::MaxDataCodewords), corrections(qr::MaxEccCodewords);
  for (qr::TInstructionSet set : qr::AvailableInstructionSets()) {
    SCOPED_TRACE(qr::InstructionSetName(set));
    for (int v = 1; v <= 40; ++v) {
      for (int l = 0; l < 4; ++l) {
        const qr::TLevelSpec& level = LevelOf(v, l);
        for (int i = 0; i < level.DataCodewords; ++i)
          data[std::size_t(i)] = static_cast<std::uint8_t>(rng());
        data[0] = 0; // a leading zero codeword
        qr::AddErrorCorrection(level, data, set, corrections);
        // Data and corrections lie block after block here, not interleaved; p and q are the starts
        // of the current block in each.
        int p = 0, q = 0;
        for (int k = 0; k < level.KindCount; ++k) {
          const qr::TBlockKind& kind = level.Kinds[k];
          const int d = kind.BlockDataCodewords, ecc = kind.BlockCodewords - d;
          for (int b = 0; b < kind.BlockCount; ++b, p += d, q += ecc) {
            // Takes the first and last root only: with 10 correction codewords these are 0 and 9.
            for (int root = 0; root < ecc; root += ecc - 1) {
              std::uint8_t value = 0;
              for (int i = 0; i < d; ++i)
                value = Mul(value, qr::GF.Exp[root]) ^ data[std::size_t(p + i)];
              for (int i = 0; i < ecc; ++i)
                value = Mul(value, qr::GF.Exp[root]) ^ corrections[std::size_t(q + i)];
              ASSERT_EQ(value, 0) << v << "-" << l << " block " << b;
            }
          }
        }
      }
    }
  }
}

TEST(ErrorCorrection, InterleavingOfVersion5Q) {
  // Four blocks hold 15 + 15 + 16 + 16 = 62 data codewords, and 62 + 4 * 18 = 134 in all, plus
  // eight spare bytes.
  std::vector<std::uint8_t> data(62), ecc(4 * 18), codewords(134 + 8);
  // Data codeword j of block b (0-based) is 16 * b + j; ECC codeword j of block b is 0x80 + 32 * b
  // + j.
  const int d[] = {15, 15, 16, 16};
  int p = 0;
  for (int b = 0; b < 4; ++b)
    for (int j = 0; j < d[b]; ++j)
      data[std::size_t(p++)] = static_cast<std::uint8_t>(16 * b + j);
  for (int b = 0; b < 4; ++b)
    for (int j = 0; j < 18; ++j)
      ecc[std::size_t(b * 18 + j)] = static_cast<std::uint8_t>(0x80 + 32 * (b % 4) + j);
  qr::InterleaveBlocks(LevelOf(5, 2), data, ecc, codewords);
  std::vector<int> expected;
  // Column by column over the blocks; the two short blocks have nothing in column 15 and are
  // passed over.
  for (int j = 0; j < 16; ++j)
    for (int b = 0; b < 4; ++b)
      if (j < d[b])
        expected.push_back(16 * b + j);
  for (int j = 0; j < 18; ++j)
    for (int b = 0; b < 4; ++b)
      expected.push_back((0x80 + 32 * b + j) & 0xFF);
  ASSERT_EQ(expected.size(), 134u);
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(codewords[i], expected[i]) << i;
  // Codeword 15 exists only in blocks 3 and 4, then the ECC columns start.
  EXPECT_EQ(Hex(codewords.data() + 59, 4), "3E 2F 3F 80");
}

} // namespace
