// The codeword map against real symbols: the codewords read back through
// the map, unmasked and taken apart into blocks, must each be a valid
// Reed-Solomon codeword, and the data must start with the header written.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "codeword_map.h"
#include "galois_field.h"
#include "qr_symbol.h"

namespace {

// True where the mask inverts the module in column x and row y; the default branch takes mask 7.
// Masks 1, 2 and 4 are not symmetric in x and y, so swapped arguments would unmask wrongly.
bool MaskFlips(int mask, int x, int y) {
  switch (mask) {
  case 0:
    return (x + y) % 2 == 0;
  case 1:
    return y % 2 == 0;
  case 2:
    return x % 3 == 0;
  case 3:
    return (x + y) % 3 == 0;
  case 4:
    return (y / 2 + x / 3) % 2 == 0;
  case 5:
    return x * y % 2 + x * y % 3 == 0;
  case 6:
    return (x * y % 2 + x * y % 3) % 2 == 0;
  default:
    return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}

std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  // Zero has no logarithm, so it must be handled before the table lookup.
  if (a == 0 || b == 0)
    return 0;
  // Exponents wrap at 255 because alpha^255 is 1. For example 0x80 is alpha^7 and 2 is alpha^1, so
  // their product is alpha^8 = 0x1D.
  return qr::GF.Exp[(qr::GF.Log[a] + qr::GF.Log[b]) % 255];
}

// A codeword of a Reed-Solomon code with generator roots alpha^0 ..
// alpha^(ecc-1) vanishes at each root.
bool IsCodeword(const std::vector<std::uint8_t>& block, int ecc) {
  // Horner's scheme with the first codeword as the highest power: codewords a, b, c at root r give
  // (a * r ^ b) * r ^ c. A single root with a value other than zero refuses the block.
  for (int i = 0; i < ecc; ++i) {
    std::uint8_t value = 0;
    for (std::uint8_t c : block)
      value = std::uint8_t(Multiply(value, qr::GF.Exp[std::size_t(i)]) ^ c);
    if (value != 0)
      return false;
  }
  return true;
}

// The stream of codewords as the map reads them out of the symbol.
std::vector<std::uint8_t> ReadStream(const qr::TSymbol& symbol, const qr::TCodewordMap& map) {
  const qr::TVersionSpec& table = qr::VersionSpecs()[std::size_t(symbol.Version())];
  // Starts at zero because the loop below only sets bits, for modules that are dark once unmasked.
  std::vector<std::uint8_t> stream(std::size_t(table.TotalCodewords), 0);
  for (int y = 0; y < map.Side(); ++y) {
    for (int x = 0; x < map.Side(); ++x) {
      const int n = map.Codeword(x, y);
      // A negative number marks a module that belongs to no codeword and must not be used as an
      // index.
      if (n < 0)
        continue;
      // The symbol takes y first, the map takes x first. The inequality works as an exclusive or,
      // which undoes the mask.
      const bool bit = symbol.IsDark(y, x) != MaskFlips(symbol.Mask(), x, y);
      if (bit)
        stream[std::size_t(n)] |= std::uint8_t(1 << map.Bit(x, y));
    }
  }
  return stream;
}

TEST(CodewordMap, EveryCodewordHasEightModulesAndTheRemainderTheRest) {
  for (int v = qr::MinVersion; v <= qr::MaxVersion; ++v) {
    SCOPED_TRACE("version " + std::to_string(v));
    const qr::TVersionSpec& table = qr::VersionSpecs()[std::size_t(v)];
    const qr::TCodewordMap map(v);
    // Gathers the bit positions seen for each codeword; 0xFF at the end means that all eight
    // turned up.
    std::vector<int> bits(std::size_t(table.TotalCodewords), 0);
    int remainder = 0;
    for (int y = 0; y < map.Side(); ++y) {
      for (int x = 0; x < map.Side(); ++x) {
        if (map.Role(x, y) == qr::TModuleRole::Remainder)
          ++remainder;
        if (map.Codeword(x, y) >= 0)
          bits[std::size_t(map.Codeword(x, y))] |= 1 << map.Bit(x, y);
      }
    }
    EXPECT_EQ(remainder, table.RemainderBits);
    for (int b : bits)
      ASSERT_EQ(b, 0xFF);
  }
}

TEST(CodewordMap, EveryBlockPlaceHasOneCodewordOfTheStream) {
  for (int v = qr::MinVersion; v <= qr::MaxVersion; ++v) {
    const qr::TVersionSpec& table = qr::VersionSpecs()[std::size_t(v)];
    for (int level = qr::EclevelL; level <= qr::EclevelH; ++level) {
      SCOPED_TRACE(std::to_string(v) + "-" + "LMQH"[level]);
      // A set drops duplicates, so its size reaches the total only if no two stream positions
      // share a block and index.
      std::set<std::pair<int, int>> places;
      int data = 0;
      for (int n = 0; n < table.TotalCodewords; ++n) {
        const qr::TCodewordSource s = qr::CodewordSource(table, level, n);
        ASSERT_LT(s.Block, qr::BlockCount(table, level));
        places.insert({s.Block, s.Index});
        data += s.IsData;
      }
      EXPECT_EQ(places.size(), std::size_t(table.TotalCodewords));
      EXPECT_EQ(data, table.Levels[std::size_t(level)].DataCodewords);
    }
  }
}

TEST(CodewordMap, RealSymbolsReadBackAsValidBlocks) {
  const std::string text = "The map reads the codewords back out of the modules";
  for (int v : {1, 2, 5, 7, 10, 15, 22, 27, 36, 40}) {
    for (int level = qr::EclevelL; level <= qr::EclevelH; ++level) {
      SCOPED_TRACE(std::to_string(v) + "-" + "LMQH"[level]);
      qr::TSymbolOptions options;
      options.Version = v;
      options.Eclevel = qr::TEclevel(level);
      // Fixed byte mode makes the first four data bits 0100, which the last check relies on.
      options.SegmentMode = 2;
      // Versions and levels together reach all eight masks: version 1 takes 1 to 4, version 5
      // takes 5, 6, 7 and 0.
      options.Mask = (v + level) % 8;
      // Five bytes need 4 + 8 + 40 = 52 bits and fit the 72 data bits of 1-H; twenty would need
      // 172.
      std::vector<std::uint8_t> data(text.begin(), text.begin() + (v <= 2 ? 5 : 20));
      const qr::TSymbol symbol = qr::EncodeBytes(data, options);
      const qr::TVersionSpec& table = qr::VersionSpecs()[std::size_t(v)];
      const std::vector<std::uint8_t> stream = ReadStream(symbol, qr::TCodewordMap(v));

      std::vector<std::vector<std::uint8_t>> blocks(std::size_t(qr::BlockCount(table, level)));
      std::vector<std::vector<int>> indices(blocks.size());
      for (int n = 0; n < table.TotalCodewords; ++n) {
        const qr::TCodewordSource s = qr::CodewordSource(table, level, n);
        blocks[std::size_t(s.Block)].push_back(stream[std::size_t(n)]);
        indices[std::size_t(s.Block)].push_back(s.Index);
      }
      const qr::TLevelSpec& ls = table.Levels[std::size_t(level)];
      // The blocks of a symbol may differ in data length but share one error correction length, so
      // the first kind serves for all.
      const int ecc = ls.Kinds[0].BlockCodewords - ls.Kinds[0].BlockDataCodewords;
      for (std::size_t b = 0; b < blocks.size(); ++b) {
        // The evaluation depends on the order of codewords, so the indices must count up from 0
        // without gaps.
        for (std::size_t i = 0; i < indices[b].size(); ++i)
          ASSERT_EQ(indices[b][i], int(i)) << "block " << b << " out of order";
        EXPECT_TRUE(IsCodeword(blocks[b], ecc)) << "block " << b;
      }
      // Byte mode (0100), then the count of 8 or 16 bits.
      EXPECT_EQ(blocks[0][0] >> 4, 0b0100);
    }
  }
}

} // namespace
