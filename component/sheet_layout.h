// The sheet as a value: Count symbols of one size in cells of Column per row,
// each cell the symbol with its quiet zone and the spaces round it, and
// where comments go. The component and the command line lay out their
// sheets through these functions alone.
//
// Sizes and places are 64-bit: the spaces take any 32-bit value, and a
// cell's place is a product of them with the piece's row or column.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qr {

// v clamped into the 32-bit range.
inline std::int32_t Saturated32(std::int64_t v) {
  constexpr std::int64_t low = INT32_MIN, high = INT32_MAX;
  return static_cast<std::int32_t>(v < low ? low : v > high ? high : v);
}

// Raised by a drawing whose sheet is too large for a picture; the message
// names the sizes.
class EQRSheetSizeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TLocation : std::uint8_t { locLeft, locCenter, locRight };
enum TNumbering : std::uint8_t { nbrNone, nbrHead, nbrTail, nbrIfVoid };

// The sheet's sizes in pixels, in 64 bits, where no sum or product of the
// properties can overflow: a cell, and the whole sheet of Count cells.
struct TSheetExtent {
  std::int64_t CellWidth = 0, CellHeight = 0, Width = 0, Height = 0;
};

// A corner in pixels: of the sheet, or of a cell.
struct TPoint64 {
  std::int64_t X = 0, Y = 0;
};

// Pixels per module a sheet is drawn at.
inline constexpr std::int32_t MinPxmag = 1, MaxPxmag = 10;

struct TSheetLayout {
  std::int32_t Side = 21;  // modules on a side of each symbol
  std::int32_t Pxmag = 1;  // pixels per module
  std::int32_t Count = 1;  // symbols on the sheet
  std::int32_t Column = 1; // cells per row
  std::int32_t SpaceUp = 0, SpaceDown = 0, SpaceLeft = 0, SpaceRight = 0;
};

// A symbol with its quiet zone on both sides, in pixels.
std::int64_t SymbolPixels(const TSheetLayout& layout);
TSheetExtent SheetExtentOf(const TSheetLayout& layout);
// The top-left corner of piece k's cell (k from 1) on a sheet at origin.
TPoint64 CellCorner(const TSheetLayout& layout, TPoint64 origin, std::int32_t k);
// The top-left corner of the symbol's first module in a cell at cell.
TPoint64 ModulesCorner(const TSheetLayout& layout, TPoint64 cell);

// The two comments of one cell, as that cell shows them.
struct TCellComments {
  std::string Up, Down;
  TLocation UpLoc = locLeft, DownLoc = locLeft;
};

// Text extents of the two comments of a piece; 0 for an empty comment.
struct TCommentExtents {
  int WidthUp = 0, HeightUp = 0, WidthDown = 0, HeightDown = 0;
};

// Where a cell's comments go: against the cell's outer edge, or against the
// symbol when taller than their space, so that they never cover it; left,
// centred or right in the cell, never left of it.
TPoint64 CommentUpCorner(const TSheetLayout& layout, TPoint64 cell, const TCellComments& comments,
                         const TCommentExtents& extents);
TPoint64 CommentDownCorner(const TSheetLayout& layout, TPoint64 cell, const TCellComments& comments,
                           const TCommentExtents& extents);

} // namespace qr
