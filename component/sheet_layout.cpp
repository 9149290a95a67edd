/*
 * Works out, in pixels, where cells, symbols and comments go on a sheet, keeping no state between
 * calls. SheetExtentOf derives the cell size from SymbolPixels and the spaces, and CellCorner and
 * both comment corners ask it afresh. A caller gets a cell's corner from CellCorner first, then
 * passes it on to place the modules and comments inside.
 */
#include "sheet_layout.h"

#include <algorithm>

#include "qr_symbol.h"

namespace qr {
namespace {

// Keeps the divisor at 1 or more, as SheetExtentOf and CellCorner divide by it.
std::int64_t Columns(const TSheetLayout& layout) {
  return layout.Column < 1 ? 1 : layout.Column;
}

// Horizontal offset of a comment of width tw inside a cell of width cell.
std::int64_t CommentOffset(TLocation loc, std::int64_t cell, std::int64_t tw) {
  std::int64_t dx = 0;
  if (loc == locCenter)
    dx = (cell - tw) / 2;
  if (loc == locRight)
    dx = cell - tw;
  // Text wider than its cell starts at the left edge: centring 40 in 30 gives -5, raised to 0.
  return std::max<std::int64_t>(dx, 0);
}

} // namespace

std::int64_t SymbolPixels(const TSheetLayout& layout) {
  return std::int64_t(layout.Side + 2 * QuietZoneModules) * layout.Pxmag;
}

TSheetExtent SheetExtentOf(const TSheetLayout& layout) {
  const std::int64_t side = SymbolPixels(layout);
  const std::int64_t column = Columns(layout);
  const std::int64_t count = layout.Count;
  TSheetExtent e;
  e.CellWidth = side + layout.SpaceLeft + layout.SpaceRight;
  e.CellHeight = side + layout.SpaceUp + layout.SpaceDown;
  e.Width = std::min(column, count) * e.CellWidth;
  // Rounds the rows up: 5 symbols in 2 columns give 2 + 1 = 3 rows.
  e.Height = (count / column + (count % column != 0 ? 1 : 0)) * e.CellHeight;
  return e;
}

TPoint64 CellCorner(const TSheetLayout& layout, TPoint64 origin, std::int32_t k) {
  const TSheetExtent e = SheetExtentOf(layout);
  const std::int64_t column = Columns(layout);
  // With 2 columns, piece 5 has index 4: column 0, row 2.
  return {origin.X + ((k - 1) % column) * e.CellWidth,
          origin.Y + ((k - 1) / column) * e.CellHeight};
}

TPoint64 ModulesCorner(const TSheetLayout& layout, TPoint64 cell) {
  const std::int64_t quiet = std::int64_t(QuietZoneModules) * layout.Pxmag;
  return {cell.X + layout.SpaceLeft + quiet, cell.Y + layout.SpaceUp + quiet};
}

TPoint64 CommentUpCorner(const TSheetLayout& layout, TPoint64 cell, const TCellComments& comments,
                         const TCommentExtents& extents) {
  const TSheetExtent e = SheetExtentOf(layout);
  // With 10 pixels above and text 12 high, the text starts 2 pixels above the cell.
  return {cell.X + CommentOffset(comments.UpLoc, e.CellWidth, extents.WidthUp),
          std::min(cell.Y, cell.Y + layout.SpaceUp - extents.HeightUp)};
}

TPoint64 CommentDownCorner(const TSheetLayout& layout, TPoint64 cell, const TCellComments& comments,
                           const TCommentExtents& extents) {
  const TSheetExtent e = SheetExtentOf(layout);
  return {cell.X + CommentOffset(comments.DownLoc, e.CellWidth, extents.WidthDown),
          std::max(cell.Y + layout.SpaceUp + SymbolPixels(layout),
                   cell.Y + e.CellHeight - extents.HeightDown)};
}

} // namespace qr
