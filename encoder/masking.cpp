// Masking, mask choice by penalty, and the format and version information.
#include "bit_lines.h"
#include "matrix_positions.h"
#include "qr_encoder.h"

namespace qr {
namespace {

// The eight data mask conditions: the module at row i, column j is inverted when true.
constexpr bool MaskCondition(int pattern, int i, int j) {
  switch (pattern) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

// Every condition repeats after 12 rows and after 12 columns.
constexpr int MaskPeriod = 12;
using TMaskLines = std::array<std::array<TBitLine, MaskPeriod>, 8>;

// byRow: line t holds the condition along row t; otherwise along column t.
constexpr TMaskLines MakeMaskLines(bool byRow) {
  TMaskLines lines{};
  for (int p = 0; p < 8; ++p) {
    for (int t = 0; t < MaskPeriod; ++t) {
      for (int k = 0; k < MaxSide; ++k) {
        if (byRow ? MaskCondition(p, t, k) : MaskCondition(p, k, t)) lines[p][t].Set(k);
      }
    }
  }
  return lines;
}
constexpr TMaskLines MaskRows = MakeMaskLines(true);
constexpr TMaskLines MaskCols = MakeMaskLines(false);

}  // namespace

void TQREncoder::ApplyMask(int pattern) {
  const int s = Side();
  for (int i = 0; i < s; ++i) {
    std::uint8_t* row = FModules.data() + i * MaxSide;
    const TBitLine& mask = MaskRows[pattern][i % MaskPeriod];
    for (int j = 0; j < s; ++j) {
      if (row[j] & mFunction) continue;
      const std::uint8_t dataBit = row[j] & mData;
      const std::uint8_t dark = static_cast<std::uint8_t>(dataBit ^ (mask.Test(j) ? 1 : 0));
      row[j] = static_cast<std::uint8_t>(dataBit | (dark << 1));
    }
  }
}

// Packs the data bits, the free modules and the dark function modules by rows and columns.
void TQREncoder::PackModules() {
  const int s = Side();
  for (int k = 0; k < s; ++k) {
    FDataLines.Rows[k] = FDataLines.Cols[k] = {};
    FFreeLines.Rows[k] = FFreeLines.Cols[k] = {};
    FFunctionDark.Rows[k] = FFunctionDark.Cols[k] = {};
  }
  for (int i = 0; i < s; ++i) {
    const std::uint8_t* row = FModules.data() + i * MaxSide;
    for (int j = 0; j < s; ++j) {
      const std::uint8_t m = row[j];
      if (m & mFunction) {
        if (m & mDark) {
          FFunctionDark.Rows[i].Set(j);
          FFunctionDark.Cols[j].Set(i);
        }
        continue;
      }
      FFreeLines.Rows[i].Set(j);
      FFreeLines.Cols[j].Set(i);
      if (m & mData) {
        FDataLines.Rows[i].Set(j);
        FDataLines.Cols[j].Set(i);
      }
    }
  }
}

// Scores one mask on the packed lines, without touching FModules.
std::int32_t TQREncoder::ScoreMask(int pattern) {
  const int s = Side();
  FDark.Side = s;
  for (int k = 0; k < s; ++k) {
    const TBitLine& rowMask = MaskRows[pattern][k % MaskPeriod];
    const TBitLine& colMask = MaskCols[pattern][k % MaskPeriod];
    FDark.Rows[k] = FFunctionDark.Rows[k] | ((FDataLines.Rows[k] ^ rowMask) & FFreeLines.Rows[k]);
    FDark.Cols[k] = FFunctionDark.Cols[k] | ((FDataLines.Cols[k] ^ colMask) & FFreeLines.Cols[k]);
  }
  return PenaltyOf(FDark);
}

std::int32_t TQREncoder::PenaltyScore() {
  const int s = Side();
  FDark.Side = s;
  for (int k = 0; k < s; ++k) FDark.Rows[k] = FDark.Cols[k] = {};
  for (int i = 0; i < s; ++i) {
    for (int j = 0; j < s; ++j) {
      if (IsDark(i, j)) {
        FDark.Rows[i].Set(j);
        FDark.Cols[j].Set(i);
      }
    }
  }
  return PenaltyOf(FDark);
}

void TQREncoder::ChooseAndApplyMask() {
  if (FMasktype >= 0) {
    FMasktypeR = FMasktype;  // the format information names the mask applied
    ApplyMask(FMasktype);
    return;
  }
  PackModules();
  int best = 0;
  std::int32_t bestScore = -1;
  for (int pattern = 0; pattern < 8; ++pattern) {
    const std::int32_t score = ScoreMask(pattern);
    if (bestScore == -1 || score < bestScore) {  // ties keep the lower pattern
      best = pattern;
      bestScore = score;
    }
  }
  FMasktypeR = best;
  ApplyMask(best);
}

// Darkens the modules of both copies of a code: bit i goes to positions[i]
// and to positions[bits + i].
void TQREncoder::PlaceCodeBits(std::int32_t code, int bits, const TModulePos* positions) {
  const int s = Side();
  for (int i = 0; i < bits; ++i) {
    if (((code >> i) & 1) == 0) continue;
    for (const TModulePos& p : {positions[i], positions[bits + i]}) AddFlag(p.Row(s), p.Column(s), mDark);
  }
}

void TQREncoder::PlaceFormatAndVersionInfo() {
  FFormatCode = FormatCodeOf(FEclevel, FMasktypeR);
  PlaceCodeBits(FFormatCode, FormatBits, FormatPositions.data());
  AddFlag(DarkModule.Row(Side()), DarkModule.Column(Side()), mDark);
  const std::int32_t v = VersionInfoCodes[FVersion];
  if (v != -1) PlaceCodeBits(v, VersionBits, VersionPositions.data());
}

}  // namespace qr
