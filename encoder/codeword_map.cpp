/*
 * Works out, for one symbol version, which modules are reserved and which codeword bit each
 * remaining module carries. The constructor sets every module to Data, lets the function patterns
 * overwrite their places, and then walks what is left in zigzag order, so marking must finish
 * before placement. The free functions work from the same version table without needing a map:
 * they take a position in the interleaved stream back to its block and its place there.
 */
#include "codeword_map.h"

#include <stdexcept>
#include <string>

#include "matrix_positions.h"
#include "qr_symbol.h"

namespace qr {
namespace {

// The level is checked before the cast, since a negative value would become a huge index. The
// other lookups here go through this function for that reason.
const TLevelSpec& LevelOf(const TVersionSpec& version, int eclevel) {
  if (eclevel < EclevelL || eclevel > EclevelH)
    throw std::invalid_argument("error correction level " + std::to_string(eclevel));
  return version.Levels[std::size_t(eclevel)];
}

} // namespace

TCodewordMap::TCodewordMap(int version) : FVersion(version) {
  if (version < MinVersion || version > MaxVersion)
    throw std::invalid_argument("version " + std::to_string(version) + " outside 1..40");
  // The table is indexed by the version number itself, not by version - 1, so the range check has
  // to come first.
  const TVersionSpec& table = VersionSpecs()[std::size_t(version)];
  FSide = table.Side;
  const std::size_t count = std::size_t(FSide) * std::size_t(FSide);
  FRoles.assign(count, TModuleRole::Data);
  FCodewords.assign(count, -1);
  FBits.assign(count, -1);
  MarkFunctionModules(table);
  PlaceCodewords(table);
}

void TCodewordMap::MarkFunctionModules(const TVersionSpec& table) {
  const int n = FSide;
  // Clips to the symbol and overwrites earlier roles, so where two patterns overlap the later call
  // wins.
  const auto mark = [&](int x0, int y0, int w, int h, TModuleRole role) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (x >= 0 && y >= 0 && x < n && y < n)
          FRoles[Index(x, y)] = role;
  };
  // Timing runs the full width and height here. The finders marked next take back its ends, and
  // alignment patterns centred on row or column 6 cut into it.
  mark(0, 6, n, 1, TModuleRole::Timing);
  mark(6, 0, 1, n, TModuleRole::Timing);
  // Finder patterns with their separators: 8 x 8 at each of three corners.
  mark(0, 0, 8, 8, TModuleRole::Finder);
  mark(n - 8, 0, 8, 8, TModuleRole::Finder);
  mark(0, n - 8, 8, 8, TModuleRole::Finder);
  // Alignment patterns at every pair of centres but the three that would
  // overlap a finder.
  const int a = table.AlignCount;
  for (int i = 0; i < a; ++i) {
    for (int j = 0; j < a; ++j) {
      // i picks the row and j the column. With two centres only i = j = 1 is left, the pattern
      // near the bottom right corner, which has no finder.
      const bool nearFinder =
          (i == 0 && j == 0) || (i == 0 && j == a - 1) || (i == a - 1 && j == 0);
      if (!nearFinder)
        mark(table.AlignPos[std::size_t(j)] - 2, table.AlignPos[std::size_t(i)] - 2, 5, 5,
             TModuleRole::Alignment);
    }
  }
  for (const TModulePos& p : FormatPositions)
    FRoles[Index(p.Column(n), p.Row(n))] = TModuleRole::Format;
  if (table.Number >= 7) {
    for (const TModulePos& p : VersionPositions)
      FRoles[Index(p.Column(n), p.Row(n))] = TModuleRole::Version;
  }
}

// The zigzag: column pairs from the right edge, up the first pair, down the
// next, the right module before the left in each row, skipping the timing
// column; bit 7 of codeword 0 first.
void TCodewordMap::PlaceCodewords(const TVersionSpec& table) {
  const int n = FSide;
  const int dataBits = table.TotalCodewords * 8;
  int bit = 0;
  bool upward = true;
  for (int right = n - 1; right >= 1; right -= 2) {
    // The side is odd, so right is even until it reaches 6. Moving to 5 steps over the timing
    // column and makes the last pairs 5-4, 3-2 and 1-0.
    if (right == 6)
      right = 5;
    for (int step = 0; step < n; ++step) {
      const int y = upward ? n - 1 - step : step;
      for (int x = right; x >= right - 1; --x) {
        const std::size_t i = Index(x, y);
        if (FRoles[i] != TModuleRole::Data)
          continue;
        // Bit 13 of the stream, for example, is bit 2 of codeword 1: 13 / 8 = 1 and 7 - 13 % 8 =
        // 2.
        if (bit < dataBits) {
          FCodewords[i] = std::int16_t(bit / 8);
          FBits[i] = std::int8_t(7 - bit % 8);
        } else {
          // Codeword and bit keep their initial -1; only the role changes.
          FRoles[i] = TModuleRole::Remainder;
        }
        ++bit;
      }
    }
    upward = !upward;
  }
}

// With two blocks of 15 data codewords and two of 16, n = 59 gives block 3, index 14; n = 60 and
// 61 give index 15 of blocks 2 and 3; n = 62 starts error correction at index 15 of block 0.
TCodewordSource CodewordSource(const TVersionSpec& version, int eclevel, int n) {
  const TLevelSpec& level = LevelOf(version, eclevel);
  if (n < 0 || n >= version.TotalCodewords)
    throw std::invalid_argument("codeword " + std::to_string(n) + " outside the stream");
  const TBlockKind& shorter = level.Kinds[0];
  const int blocks = BlockCount(version, eclevel);
  const int shortData = shorter.BlockDataCodewords;
  if (n < level.DataCodewords) {
    // Round i takes codeword i of every block; only the longer blocks have
    // a last round.
    if (n < shortData * blocks)
      return {n % blocks, n / blocks, true};
    return {shorter.BlockCount + (n - shortData * blocks), shortData, true};
  }
  // Error correction codewords take turns over all the blocks with no short round, which relies on
  // each block having the same number of them.
  const int e = n - level.DataCodewords;
  const int block = e % blocks;
  const int dataInBlock = block < shorter.BlockCount ? shortData : shortData + 1;
  return {block, dataInBlock + e / blocks, false};
}

int BlockCount(const TVersionSpec& version, int eclevel) {
  const TLevelSpec& level = LevelOf(version, eclevel);
  int count = 0;
  for (int k = 0; k < level.KindCount; ++k)
    count += level.Kinds[std::size_t(k)].BlockCount;
  return count;
}

// Blocks are numbered with the shorter kind first, the same order CodewordSource returns.
int BlockCorrectable(const TVersionSpec& version, int eclevel, int block) {
  const TLevelSpec& level = LevelOf(version, eclevel);
  if (block < 0 || block >= BlockCount(version, eclevel))
    throw std::invalid_argument("block " + std::to_string(block) + " outside the level");
  return level.Kinds[block < level.Kinds[0].BlockCount ? 0 : 1].Correctable;
}

} // namespace qr
