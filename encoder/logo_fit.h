// Whether a logo in the middle of a symbol leaves it readable.
//
// The modules under a logo are cleared, so every codeword they carry may
// read wrong. Codewords are interleaved over the Reed-Solomon blocks, and a
// solid area in the middle does not spread evenly over them: one block can
// lose more than the level's share suggests. A logo is accepted only when
// every block keeps at least half of the errors it can correct, for dirt and
// wear, and when no finder, timing, format or version module is covered.
// An alignment pattern the logo meets is drawn whole over it, in a light
// ring (KeptAlignmentOf): readers find it there, and its modules carry no
// data.
#pragma once

#include <functional>
#include <vector>

#include "codeword_map.h"

namespace qr {

struct TLogoArea {
  double WidthShare = 0; // the logo's width over the symbol's width, 0..1
  double Aspect = 1;     // the logo's height over its width
  int Margin = 0;        // light modules around the logo, cleared with it
};

// The logo's box in modules from the symbol's top-left corner, centred.
struct TLogoBox {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};
TLogoBox LogoBoxOf(int side, const TLogoArea& area);

// The modules cleared: every module that the logo's box, grown by the
// margin, touches. Right and Bottom are excluded; empty for no logo.
struct TModuleBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  int Count() const { return Right > Left && Bottom > Top ? (Right - Left) * (Bottom - Top) : 0; }
};
TModuleBox ClearedModulesOf(int side, const TLogoArea& area);

// What clearing the modules does to one version and level.
struct TLogoFit {
  int Version = 0, Eclevel = 0;
  int ClearedModules = 0;      // under the logo, less the alignment modules drawn over it
  double ModuleShare = 0;      // cleared modules over all modules of the symbol
  int WorstBlock = 0;          // the block that loses the largest share of what it corrects
  int WorstErased = 0;         // its codewords under the cleared modules
  int WorstCorrectable = 0;    // the errors it corrects
  bool CoversPatterns = false; // a finder, timing, format or version module is cleared
  bool Fits = false;
  // The worst block's use of what it corrects, 0..1 (or more).
  double WorstUse() const { return WorstCorrectable ? double(WorstErased) / WorstCorrectable : 1; }
  // Codewords the worst block still corrects for dirt and wear.
  int MarginLeft() const { return WorstCorrectable - WorstErased; }
};
TLogoFit FitLogo(const TCodewordMap& map, int eclevel, const TLogoArea& area);

// The alignment patterns the cleared modules meet, each as the 7 x 7 box of
// the pattern and the ring of modules round it. A drawing puts the ring's
// cleared modules light and the pattern whole over the logo; the ring's
// modules count as cleared.
std::vector<TModuleBox> KeptAlignmentOf(const TCodewordMap& map, const TModuleBox& cleared);
// Whether the version has an alignment pattern in its middle (versions
// 7-13, 21-27 and 35-40, whose patterns are an odd number a side).
bool HasMiddleAlignment(int version);

// The largest logo width in whole percent (1..100) that fits the map's
// version at eclevel; 0 when none does. A wider logo clears a superset of
// the modules, so every smaller width fits too.
int LargestLogoPercent(const TCodewordMap& map, int eclevel, double aspect, int margin);

// The symbol a logo is put on: of every version and level that holds the
// data, the one with the fewest modules whose every block keeps the margin;
// between levels of one version, the higher. Eclevel is the lowest level
// taken (the one asked for, else L); Version, when not 0, the only version
// taken. holds(version, eclevel) tells whether the data fits a symbol.
struct TLogoRequest {
  int Version = 0;
  int Eclevel = 0;
  TLogoArea Area;
};
struct TLogoChoice {
  bool Found = false;
  TLogoFit Fit; // of the symbol chosen, or of the last one tried
  // When none fits: the largest width in whole percent that a symbol
  // holding the data takes, and that symbol (the smallest such), or 0 when
  // none takes any.
  int LargestPercent = 0;
  int LargestVersion = 0;
  int LargestEclevel = 0;
};
using TDataHolds = std::function<bool(int version, int eclevel)>;
TLogoChoice ChooseLogoSymbol(const TLogoRequest& request, const TDataHolds& holds);

} // namespace qr
