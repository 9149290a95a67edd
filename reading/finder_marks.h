// The symbols a picture shows, counted before any is decoded: the finder
// patterns (the nested squares at three corners of a QR Code symbol) found
// by their 1:1:3:1:1 runs across and down, and grouped in threes that make
// the corner of a square. A group none of whose finder patterns lies in a
// symbol the reader decoded is a symbol still to read; light-on-dark symbols
// are found the same way with the colours swapped.
#pragma once

#include <array>
#include <vector>

#include "grey_picture.h"
#include "symbol_reader.h"

namespace qrread {

struct TFinderMark {
  double X = 0, Y = 0; // the centre, in the picture's pixels
  double Module = 0;   // the width of one module, in pixels
  bool Light = false;  // light on dark
  double Angle = 0;    // of its edges, in radians, modulo a quarter turn
};

// A symbol the finder patterns show: three of them at the corners of a square
// (or of the quadrilateral a tilted square makes).
struct TCandidate {
  std::array<TFinderMark, 3> Marks; // the corner one first
  bool Light = false;
  // The box round the symbol, finder patterns whole: left, top, right, bottom.
  std::array<double, 4> Box{};
};

// Every finder pattern of the picture whose modules are at least about two
// pixels wide, dark on light and light on dark, and the symbols they show,
// each pattern in at most one: three patterns whose legs run along their
// edges with the timing pattern of alternate modules beside each.
struct TFinderSearch {
  std::vector<TFinderMark> Marks;
  std::vector<TCandidate> Candidates;
};
TFinderSearch SearchFinders(const TGreyPicture& picture);

// The candidates none of whose finder patterns lies within a symbol found.
std::vector<TCandidate> Unread(const std::vector<TCandidate>& candidates,
                               const std::vector<TReadSymbol>& found);

// The marks in no candidate and within no symbol found: the one finder
// pattern of a symbol that has no other (rMQR), or of one whose others are
// hidden.
std::vector<TFinderMark> Unpaired(const std::vector<TFinderMark>& marks,
                                  const std::vector<TCandidate>& candidates,
                                  const std::vector<TReadSymbol>& found);

} // namespace qrread
