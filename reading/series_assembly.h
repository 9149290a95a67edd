// The symbols read from any number of pictures put back together: the pieces
// of each structured append series joined in order, whatever order they were
// read in, and every other symbol on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zbar_pass.h"

namespace qrread {

// One symbol as the reader found it.
struct TFoundSymbol {
  std::string Bytes;
  std::string Text; // UTF-8, by the ECI's character set or the reader's guess
  bool HasEci = false;
  std::string EcLevel;
  int SequenceIndex = -1; // 0-based place in a series, else -1
  int SequenceSize = -1;
  int Parity = -1;
  std::string Source; // the picture it was found in
  // x and y of its corners in that picture (top left, top right, bottom
  // right, bottom left), all 0 when not known.
  std::array<int, 8> Corners{};
};

// Where a missing piece of a series should lie on its sheet.
struct TPiecePlace {
  int Piece = 0;      // 1-based
  int Row = 0;        // 1-based, of the sheet's grid
  int Column = 0;     // 1-based
  std::string Source; // the picture whose found pieces placed it
};

// What the symbols give back: a whole series, a single symbol, or a series
// with pieces missing or in conflict.
struct TRecord {
  std::string Bytes; // the series joined (what it has, when incomplete)
  std::string Text;  // the same as the reader decoded it
  bool HasEci = false;
  std::string EcLevel;
  int Count = 1;                   // symbols of the series, 1 for a single symbol
  int Parity = -1;                 // the series' parity, -1 for a single symbol
  std::vector<int> Missing;        // 1-based pieces not found
  std::vector<TPiecePlace> Places; // of the missing pieces, where the found ones tell
  std::vector<int> Conflicting;    // 1-based pieces found twice with different data
  bool ParityMatches = true;       // the XOR of the joined bytes is the parity

  bool Series() const { return Parity >= 0; }
  bool Complete() const { return Missing.empty() && Conflicting.empty() && ParityMatches; }
  // "missing 3, 5 of 8", "piece 2 of 8 read twice with different data", or
  // the parity that does not match; empty when complete.
  std::string Problem() const;
};

struct TGreyPicture;

// Every symbol the reader finds in the picture (at most maxSymbols), in
// reading order, each marked as found in source. A photo is read in passes
// (photo_passes.h) until no series it holds misses a piece; a clean sheet
// takes one. Throws EReadError when the reader module cannot be loaded or
// the read fails. The second reader is tried last, where it is installed.
std::vector<TFoundSymbol> FindSymbols(const TGreyPicture& picture, const std::string& source,
                                      int maxSymbols, TSecondReader second = TSecondReader::Zbar);

// As FindSymbols, with the number of symbols whose finder patterns the
// picture shows but that none of the passes read.
struct TPictureSymbols {
  std::vector<TFoundSymbol> Symbols;
  int Unread = 0;
};
TPictureSymbols ReadPictureSymbols(const TGreyPicture& picture, const std::string& source,
                                   int maxSymbols, TSecondReader second = TSecondReader::Zbar);

// Series in the order their first piece was found, single symbols in
// reading order among them. A piece found again with the same bytes (the
// same sheet photographed twice) counts once.
std::vector<TRecord> Assemble(const std::vector<TFoundSymbol>& found);

} // namespace qrread
