// The module matrix: function patterns, reserved areas and codeword placement.
#include <algorithm>

#include "matrix_positions.h"
#include "qr_encoder.h"

namespace qr {
namespace {

constexpr std::uint8_t L = 4;  // light function module
constexpr std::uint8_t D = 6;  // dark function module

constexpr std::uint8_t FinderPattern[7][7] = {
    {D, D, D, D, D, D, D}, {D, L, L, L, L, L, D}, {D, L, D, D, D, L, D}, {D, L, D, D, D, L, D},
    {D, L, D, D, D, L, D}, {D, L, L, L, L, L, D}, {D, D, D, D, D, D, D},
};

constexpr std::uint8_t AlignmentPattern[5][5] = {
    {D, D, D, D, D}, {D, L, L, L, D}, {D, L, D, L, D}, {D, L, L, L, D}, {D, D, D, D, D},
};

}  // namespace

void TQREncoder::PlaceFunctionPatterns() {
  const int s = Side();
  std::fill(FModules.begin(), FModules.end(), 0);

  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      const std::uint8_t v = FinderPattern[i][j];
      SetModule(i, j, v);
      SetModule(i, s - 1 - j, v);
      SetModule(s - 1 - i, j, v);
    }
  }
  for (int i = 0; i < 8; ++i) {  // separators
    SetModule(i, 7, L);
    SetModule(7, i, L);
    SetModule(i, s - 8, L);
    SetModule(s - 8, i, L);
    SetModule(s - 1 - i, 7, L);
    SetModule(7, s - 1 - i, L);
  }

  // Alignment patterns; a centre already inside a finder pattern is skipped.
  const TVersionSpec& geometry = FVersionSpecs[FVersion];
  for (int a = 0; a < geometry.AlignCount; ++a) {
    for (int b = 0; b < geometry.AlignCount; ++b) {
      const int r = geometry.AlignPos[a];
      const int c = geometry.AlignPos[b];
      if (IsFunction(r, c)) continue;
      for (int k = 0; k < 5; ++k) {
        for (int l = 0; l < 5; ++l) SetModule(r - 2 + k, c - 2 + l, AlignmentPattern[k][l]);
      }
    }
  }

  // Timing patterns, dark on even positions; they agree with the alignment patterns they cross.
  for (int j = 7; j <= s - 9; ++j) {
    const std::uint8_t v = j % 2 == 0 ? D : L;
    SetModule(j, 6, v);
    SetModule(6, j, v);
  }

  for (const TModulePos& p : FormatPositions) AddFlag(p.Row(s), p.Column(s), mFunction);
  if (VersionInfoCodes[FVersion] != -1) {
    for (const TModulePos& p : VersionPositions) AddFlag(p.Row(s), p.Column(s), mFunction);
  }
}

void TQREncoder::ResetPlacementCursor() {
  FPlaceColumn = Side() - 1;
  FPlaceRow = Side() - 1;
  FPlaceColumnStep = -1;
  FPlaceRowStep = -1;
}

// Walks two-module-wide columns from the right edge in a zigzag, skipping
// function modules and the vertical timing column.
void TQREncoder::AdvancePlacementCursor() {
  const int s = Side();
  do {
    FPlaceColumn += FPlaceColumnStep;
    if (FPlaceColumnStep == 1) FPlaceRow += FPlaceRowStep;
    FPlaceColumnStep = -FPlaceColumnStep;
    if (FPlaceRow < 0 || FPlaceRow >= s) {
      FPlaceRow -= FPlaceRowStep;
      FPlaceRowStep = -FPlaceRowStep;
      FPlaceColumn -= 2;
      if (FPlaceColumn == 6) FPlaceColumn = 5;
    }
  } while (FPlaceColumn >= 0 && IsFunction(FPlaceRow, FPlaceColumn));
}

void TQREncoder::PlaceCodewords() {
  ResetPlacementCursor();
  const int total = FVersionSpecs[FVersion].TotalCodewords;
  for (int i = 0; i < total; ++i) {
    const std::uint8_t codeword = FCodewords[i];
    for (int bit = 7; bit >= 0; --bit) {
      if ((codeword >> bit) & 1) AddFlag(FPlaceRow, FPlaceColumn, mData);
      AdvancePlacementCursor();
    }
  }
}

}  // namespace qr
