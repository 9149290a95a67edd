// Function patterns, reserved areas and the codeword placement order of one version.
#include "symbol_layout.h"

#include "matrix_positions.h"

namespace qr {
namespace {

// 1 dark, 0 light.
constexpr std::uint8_t FinderPattern[7][7] = {
    {1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 1}, {1, 0, 1, 1, 1, 0, 1}, {1, 0, 1, 1, 1, 0, 1},
    {1, 0, 1, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1},
};

constexpr std::uint8_t AlignmentPattern[5][5] = {
    {1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1},
};

void SetFunction(TSymbolLayout& l, int r, int c, bool dark) {
  l.Function.Set(r, c);
  l.FunctionDark.SetTo(r, c, dark);
}

void PlacePatterns(const TVersionSpec& spec, TSymbolLayout& l) {
  const int s = spec.Side;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      const bool dark = FinderPattern[i][j] != 0;
      SetFunction(l, i, j, dark);
      SetFunction(l, i, s - 1 - j, dark);
      SetFunction(l, s - 1 - i, j, dark);
    }
  }
  for (int i = 0; i < 8; ++i) {  // separators
    SetFunction(l, i, 7, false);
    SetFunction(l, 7, i, false);
    SetFunction(l, i, s - 8, false);
    SetFunction(l, s - 8, i, false);
    SetFunction(l, s - 1 - i, 7, false);
    SetFunction(l, 7, s - 1 - i, false);
  }
  // Alignment patterns; a centre already inside a finder pattern is skipped.
  for (int a = 0; a < spec.AlignCount; ++a) {
    for (int b = 0; b < spec.AlignCount; ++b) {
      const int r = spec.AlignPos[a];
      const int c = spec.AlignPos[b];
      if (l.Function.Test(r, c)) continue;
      for (int k = 0; k < 5; ++k) {
        for (int m = 0; m < 5; ++m) SetFunction(l, r - 2 + k, c - 2 + m, AlignmentPattern[k][m] != 0);
      }
    }
  }
  // Timing patterns, dark on even positions; they agree with the alignment patterns they cross.
  for (int j = 7; j <= s - 9; ++j) {
    SetFunction(l, j, 6, j % 2 == 0);
    SetFunction(l, 6, j, j % 2 == 0);
  }
  // Format and version areas are reserved light; their bits come last.
  for (const TModulePos& p : FormatPositions) l.Function.Set(p.Row(s), p.Column(s));
  if (VersionInfoCodes[spec.Number] != -1) {
    for (const TModulePos& p : VersionPositions) l.Function.Set(p.Row(s), p.Column(s));
  }
}

struct TModule {
  int Row, Column;
};

// The zigzag: two-module-wide columns from the right edge, up and down in
// turn, skipping function modules and the vertical timing column.
class TZigzag {
public:
  TZigzag(const TBitPlane& function, int side)
      : FFunction(function), FSide(side), FRow(side - 1), FColumn(side - 1) {}
  TModule Current() const { return {FRow, FColumn}; }
  void Advance() {
    do {
      FColumn += FColumnStep;
      if (FColumnStep == 1) FRow += FRowStep;
      FColumnStep = -FColumnStep;
      if (FRow < 0 || FRow >= FSide) {
        FRow -= FRowStep;
        FRowStep = -FRowStep;
        FColumn -= 2;
        if (FColumn == 6) FColumn = 5;
      }
    } while (FColumn >= 0 && FFunction.Test(FRow, FColumn));
  }

private:
  const TBitPlane& FFunction;
  int FSide;
  int FRow, FColumn;
  int FColumnStep = -1;
  int FRowStep = -1;
};

// Fills spot when the eight modules run through both columns of one pair,
// starting in the right (phase 0) or the left (phase 1) column.
bool FitsPair(const TModule (&m)[8], int phase, TCodewordSpot& spot) {
  const int left = m[0].Column - 1 + phase;
  for (std::uint8_t& r : spot.Rows) r = MaxSide;
  for (int k = 0; k < 8; ++k) {
    const int slot = k + phase;
    const int t = slot / 2;
    if (m[k].Column != (slot % 2 == 0 ? left + 1 : left)) return false;
    if (slot % 2 == 1 && k > 0 && m[k - 1].Row != m[k].Row) return false;
    spot.Rows[t] = static_cast<std::uint8_t>(m[k].Row);
  }
  spot.Column = static_cast<std::uint8_t>(left);
  spot.Shift = static_cast<std::uint8_t>(2 - phase);
  return true;
}

void PlaceOrder(const TVersionSpec& spec, TSymbolLayout& l) {
  TZigzag walk(l.Function, spec.Side);
  l.IrregularCount = 0;
  for (int i = 0; i < spec.TotalCodewords; ++i) {
    TModule m[8];
    for (TModule& bit : m) {
      bit = walk.Current();
      walk.Advance();
    }
    TCodewordSpot& spot = l.Spots[i];
    if ((m[0].Column > 0 && FitsPair(m, 0, spot)) || FitsPair(m, 1, spot)) continue;
    for (std::uint8_t& r : spot.Rows) r = MaxSide;
    spot.Column = 0;
    spot.Shift = 0;
    TIrregularCodeword& irregular = l.Irregular[l.IrregularCount++];
    irregular.Index = static_cast<std::uint16_t>(i);
    for (int b = 0; b < 8; ++b) {
      irregular.Row[b] = static_cast<std::uint8_t>(m[b].Row);
      irregular.Column[b] = static_cast<std::uint8_t>(m[b].Column);
    }
  }
}

}  // namespace

void BuildSymbolLayout(const TVersionSpec& spec, TSymbolLayout& layout) {
  const int s = spec.Side;
  layout.Side = s;
  layout.Function.ClearRows(MaxSide);
  layout.FunctionDark.ClearRows(MaxSide);
  layout.Free.ClearRows(MaxSide);
  PlacePatterns(spec, layout);
  for (int r = 0; r < s; ++r) {
    for (int w = 0; w < PlaneWords; ++w) {
      layout.Free.Rows[r][w] = ~layout.Function.Rows[r][w] & FirstBits(s, w);
    }
  }
  PlaceOrder(spec, layout);
  layout.Version = spec.Number;
}

}  // namespace qr
