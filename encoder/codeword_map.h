// Which codeword each module of a symbol carries, and which Reed-Solomon
// block that codeword belongs to.
//
// The answer depends only on the version (where the bits go) and the level
// (how the codewords are interleaved over the blocks), never on the data, so
// a drawing that hides modules can ask which blocks it damages before any
// symbol is made.
#pragma once

#include <cstdint>
#include <vector>

#include "version_tables.h"

namespace qr {

// What a module is for. Data modules carry codeword bits; remainder modules
// fill the few places after the last codeword.
enum class TModuleRole : std::uint8_t {
  Data,
  Remainder,
  Finder,    // the three finder patterns and their light separators
  Timing,    // row 6 and column 6 between the finders
  Alignment, // the alignment patterns
  Format,    // both copies of the format information and the dark module
  Version,   // both copies of the version information (version 7 on)
};

// Roles and codewords of every module of one version, row by row.
class TCodewordMap {
public:
  // Throws std::invalid_argument outside versions 1..40.
  explicit TCodewordMap(int version);

  int Version() const { return FVersion; }
  int Side() const { return FSide; }
  TModuleRole Role(int x, int y) const { return FRoles[Index(x, y)]; }
  // The place of the module's codeword in the interleaved stream (0 first),
  // -1 for every module that is not a data module.
  int Codeword(int x, int y) const { return FCodewords[Index(x, y)]; }
  // Bit 7 .. 0 of its codeword that the module carries, -1 where Codeword is -1.
  int Bit(int x, int y) const { return FBits[Index(x, y)]; }

private:
  std::size_t Index(int x, int y) const {
    return std::size_t(y) * std::size_t(FSide) + std::size_t(x);
  }
  void MarkFunctionModules(const TVersionSpec& table);
  void PlaceCodewords(const TVersionSpec& table);

  int FVersion = 0;
  int FSide = 0;
  std::vector<TModuleRole> FRoles;
  std::vector<std::int16_t> FCodewords;
  std::vector<std::int8_t> FBits;
};

// Where a codeword of the interleaved stream comes from: its block (0 the
// first of the shorter blocks) and its place in that block, data codewords
// first, then the error correction codewords.
struct TCodewordSource {
  int Block = 0;
  int Index = 0;
  bool IsData = true;
};

// The source of codeword n (0 .. TotalCodewords - 1) of a version and level
// (0 L .. 3 H). Throws std::invalid_argument for a codeword outside the stream.
TCodewordSource CodewordSource(const TVersionSpec& version, int eclevel, int n);

// Blocks of a version and level, and the errors each corrects (the
// standard's r: codewords that a decoder restores without knowing where
// they are, less the ones kept back to detect misreads).
int BlockCount(const TVersionSpec& version, int eclevel);
int BlockCorrectable(const TVersionSpec& version, int eclevel, int block);

} // namespace qr
