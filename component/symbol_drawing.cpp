/*
 * Draws plain modules and the comments of a cell, and hands symbols with a style that isn't plain
 * to the styled drawing. Plain modules and comments reach the canvas through TClippedCanvas, which
 * takes 64-bit positions and narrows them to int only after its bounds checks. Comments take two
 * steps, measuring and then writing, and the canvas's font must stay the same between them.
 */
#include "symbol_drawing.h"

#include <algorithm>

#include "styled_drawing.h"

namespace qr {

void TClippedCanvas::Fill(std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom) const {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min(right, FWidth);
  bottom = std::min(bottom, FHeight);
  // A rectangle wholly outside ends up empty or reversed: at width 100, left 120 and right 130
  // become 120 and 100.
  if (left >= right || top >= bottom)
    return;
  FCanvas.FillRect({int(left), int(top), int(right), int(bottom)});
}

void TClippedCanvas::Text(TPoint64 at, int width, int height, const std::string& text) const {
  // Text is dropped or written whole, never cut here: with width 20, X = -20 is dropped and X =
  // -19 is still written.
  if (at.X >= FWidth || at.Y >= FHeight || at.X + width <= 0 || at.Y + height <= 0)
    return;
  FCanvas.TextOut(int(at.X), int(at.Y), text);
}

namespace {

// One rectangle per maximal run of dark modules in a row. A template, so
// that the module reads of the final source classes are direct calls.
template <typename Source>
void DrawPlainModules(const TClippedCanvas& canvas, const Source& modules,
                      const TSheetLayout& layout, TPoint64 cell) {
  const std::int64_t m = layout.Pxmag;
  const int n = modules.Side();
  const TPoint64 corner = ModulesCorner(layout, cell);
  for (int r = 0; r < n; ++r) {
    const std::int64_t y = corner.Y + r * m;
    // Rows wholly above or below the picture are skipped before any module is read; columns are
    // left to Fill.
    if (y + m <= 0 || y >= canvas.Height())
      continue;
    int c = 0;
    while (c < n) {
      if (!modules.IsDark(r, c)) {
        ++c;
        continue;
      }
      const int start = c;
      // Stops one past the run, so c is its exclusive right edge: dark columns 2 to 4 at 3 pixels
      // each fill offsets 6 to 15.
      while (c < n && modules.IsDark(r, c))
        ++c;
      canvas.Fill(corner.X + start * m, y, corner.X + c * m, y + m);
    }
  }
}

} // namespace

void DrawModules(const TClippedCanvas& canvas, const TModuleSource& modules,
                 const TSheetLayout& layout, TPoint64 cell, const TModulePaint& paint) {
  // Set before the branches because Fill paints with the current brush; the styled drawing
  // restores this colour when it ends.
  canvas.Canvas().BrushColor = paint.SymbolColor;
  if (paint.Style != nullptr && !paint.Style->IsPlain())
    return DrawStyledModules(canvas, modules, layout, cell, paint);
  if (const auto* encoder = dynamic_cast<const TEncoderModules*>(&modules))
    return DrawPlainModules(canvas, *encoder, layout, cell);
  if (const auto* symbol = dynamic_cast<const TSymbolModules*>(&modules))
    return DrawPlainModules(canvas, *symbol, layout, cell);
  // Any other source draws the same picture through virtual calls.
  DrawPlainModules(canvas, modules, layout, cell);
}

TCommentExtents MeasureCellComments(TCanvas& canvas, const TCellComments& comments) {
  TCommentExtents e;
  if (!comments.Up.empty()) {
    e.WidthUp = canvas.TextWidth(comments.Up);
    e.HeightUp = canvas.TextHeight(comments.Up);
  }
  if (!comments.Down.empty()) {
    e.WidthDown = canvas.TextWidth(comments.Down);
    e.HeightDown = canvas.TextHeight(comments.Down);
  }
  return e;
}

void WriteCellComments(const TClippedCanvas& canvas, const TSheetLayout& layout, TPoint64 cell,
                       const TCellComments& comments, const TCommentExtents& extents) {
  // An empty comment was not measured either, so its extents are not used.
  if (!comments.Up.empty()) {
    canvas.Text(CommentUpCorner(layout, cell, comments, extents), extents.WidthUp, extents.HeightUp,
                comments.Up);
  }
  if (!comments.Down.empty()) {
    canvas.Text(CommentDownCorner(layout, cell, comments, extents), extents.WidthDown,
                extents.HeightDown, comments.Down);
  }
}

} // namespace qr
