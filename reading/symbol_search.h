// Every symbol of a picture, however many a sheet holds. The reader returns
// only a few symbols a call, so once it returns that many, what it found is
// painted out and the rest of the picture is read again window by window.
#pragma once

#include <vector>

#include "grey_picture.h"
#include "symbol_reader.h"

namespace qrread {

// Up to maxSymbols symbols of the picture. A picture with fewer symbols than
// the reader returns at once is read once, as a single ReadGrey. Throws
// EReadError when the reader module cannot be loaded or a read fails.
std::vector<TReadSymbol> SearchSymbols(const TGreyPicture& picture, int maxSymbols);

// Reads the picture in windows of width x height every step pixels (the
// last ones ending at the picture's edges), each read again while it gives
// as many symbols as the reader returns at once; what is found is painted out
// of rest as it is found, so no symbol is found twice. At most maxSymbols.
std::vector<TReadSymbol> SearchWindows(TGreyPicture& rest, int width, int height, int step,
                                       int maxSymbols);

// The longest edge of the symbol's quadrilateral, in pixels.
int SymbolSide(const TReadSymbol& symbol);
// The shortest edge, in pixels.
double ShortestSide(const TReadSymbol& symbol);

// Paints the symbol's quadrilateral (and a little around it) white, so that
// a later read of the picture does not find it again.
void PaintOut(TGreyPicture& picture, const TReadSymbol& symbol);

// Sorts the symbols as a sheet is read: row by row from the top, each row
// from the left.
void SortInReadingOrder(std::vector<TReadSymbol>& symbols);

} // namespace qrread
