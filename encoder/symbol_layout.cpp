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

void PlacePatterns(const TVersionSpec& version, TSymbolLayout& l) {
  const int s = version.Side;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      const bool dark = FinderPattern[i][j] != 0;
      SetFunction(l, i, j, dark);
      SetFunction(l, i, s - 1 - j, dark);
      SetFunction(l, s - 1 - i, j, dark);
    }
  }
  for (int i = 0; i < 8; ++i) { // separators
    SetFunction(l, i, 7, false);
    SetFunction(l, 7, i, false);
    SetFunction(l, i, s - 8, false);
    SetFunction(l, s - 8, i, false);
    SetFunction(l, s - 1 - i, 7, false);
    SetFunction(l, 7, s - 1 - i, false);
  }
  // Alignment patterns; a centre already inside a finder pattern is skipped.
  for (int a = 0; a < version.AlignCount; ++a) {
    for (int b = 0; b < version.AlignCount; ++b) {
      const int r = version.AlignPos[a];
      const int c = version.AlignPos[b];
      if (l.Function.Test(r, c))
        continue;
      for (int k = 0; k < 5; ++k) {
        for (int m = 0; m < 5; ++m)
          SetFunction(l, r - 2 + k, c - 2 + m, AlignmentPattern[k][m] != 0);
      }
    }
  }
  // Timing patterns, dark on even positions; they agree with the alignment patterns they cross.
  for (int j = 7; j <= s - 9; ++j) {
    SetFunction(l, j, 6, j % 2 == 0);
    SetFunction(l, 6, j, j % 2 == 0);
  }
  // Format and version areas are reserved light; their bits come last.
  for (const TModulePos& p : FormatPositions)
    l.Function.Set(p.Row(s), p.Column(s));
  if (VersionInfoCodes[version.Number] != -1) {
    for (const TModulePos& p : VersionPositions)
      l.Function.Set(p.Row(s), p.Column(s));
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
      if (FColumnStep == 1)
        FRow += FRowStep;
      FColumnStep = -FColumnStep;
      if (FRow < 0 || FRow >= FSide) {
        FRow -= FRowStep;
        FRowStep = -FRowStep;
        FColumn -= 2;
        if (FColumn == 6)
          FColumn = 5;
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

// Pair j's index and walk position of a module the zigzag reaches.
struct TWalkPlace {
  int Pair, Position;
};

TWalkPlace WalkPlace(int side, TModule m) {
  // Columns 7 .. side - 1 make (side - 7) / 2 pairs; columns 0 .. 5 three more.
  const int pair = m.Column >= 7 ? (side - 1 - m.Column) / 2 : (side - 7) / 2 + (5 - m.Column) / 2;
  const int right = m.Column >= 7 ? side - 1 - 2 * pair : 5 - 2 * (pair - (side - 7) / 2);
  const int row = pair % 2 == 0 ? side - 1 - m.Row : m.Row;
  return {pair, 2 * row + (m.Column == right ? 0 : 1)};
}

void PlaceOrder(const TVersionSpec& version, TSymbolLayout& l) {
  const int s = version.Side;
  l.PairCount = (s - 1) / 2;
  for (int j = 0; j < l.PairCount; ++j) {
    l.PairLeftColumn[j] =
        static_cast<std::uint8_t>(j < (s - 7) / 2 ? s - 2 - 2 * j : 4 - 2 * (j - (s - 7) / 2));
  }
  TZigzag walk(l.Function, s);
  l.RunCount = 0;
  int lastTarget = -2;
  for (int k = 0; k < 8 * version.TotalCodewords; ++k) {
    const TWalkPlace place = WalkPlace(s, walk.Current());
    walk.Advance();
    const int target = 64 * PairWords * place.Pair + place.Position;
    if (target == lastTarget + 1 && l.Runs[l.RunCount - 1].Length < MaxRunBits) {
      ++l.Runs[l.RunCount - 1].Length;
    } else {
      l.Runs[l.RunCount++] = {static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(target), 1};
    }
    lastTarget = target;
  }
}

} // namespace

void BuildSymbolLayout(const TVersionSpec& version, TSymbolLayout& layout) {
  const int s = version.Side;
  layout.Side = s;
  layout.Function.ClearLines(MaxSide);
  layout.FunctionDark.ClearLines(MaxSide);
  layout.Free.ClearLines(MaxSide);
  PlacePatterns(version, layout);
  for (int c = 0; c < s; ++c) {
    for (int w = 0; w < PlaneWords; ++w) {
      layout.Free.Lines[c][w] = ~layout.Function.Lines[c][w] & FirstBits(s, w);
    }
  }
  PlaceOrder(version, layout);
  layout.Version = version.Number;
}

} // namespace qr
