/*
 * Turns a recorded metafile into a list of filled areas and text lines, in drawing order, and
 * measures such areas and fonts. MakeVectorPicture walks the operations once and hands each to
 * AddFill or AddText, which append to the same item list. Later items paint over earlier ones, so
 * nothing here reorders them.
 */
#include "vector_picture.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "recorded_metafile.h"
#include "sjis.h"

namespace qr {

namespace {

bool CoversPicture(const TMetafileOp& op, int width, int height) {
  // The sheet is one pixel smaller than the finished picture in each direction.
  return op.Kind == TMetafileOp::TKind::FillRect && op.Rect.Left <= 0 && op.Rect.Top <= 0 &&
         op.Rect.Right >= width - 1 && op.Rect.Bottom >= height - 1;
}

// Empty and inverted rectangles are dropped. A rectangle joins only the last item, never an
// earlier one of its colour, as that would move it beneath what was painted between: red, red,
// blue, red gives three items.
void AddFill(std::vector<TVectorItem>& items, TColor color, const TRect& rect) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
    return;
  if (!items.empty() && !items.back().IsText && items.back().Area.Color == color) {
    items.back().Area.Rects.push_back(rect);
    return;
  }
  TVectorItem& item = items.emplace_back();
  item.Area.Color = color;
  item.Area.Rects.push_back(rect);
}

void AddText(std::vector<TVectorItem>& items, const TMetafileOp& op) {
  // The text's background box goes in first so that it lies under the letters; it may join the
  // area before it.
  AddFill(items, op.BrushColor, {op.X, op.Y, op.X + op.TextWidth, op.Y + op.TextHeight});
  TVectorItem& item = items.emplace_back();
  item.IsText = true;
  item.Line = {op.X,
               op.Y,
               op.TextWidth,
               op.TextHeight,
               op.TextAscent,
               op.Text,
               ShiftJisToCodePoints(op.Text),
               op.Font};
}

} // namespace

TVectorPicture MakeVectorPicture(const TRecordedMetafile& metafile, TBackground background) {
  if (metafile.Empty())
    throw std::invalid_argument("an empty picture has no vector form");
  TVectorPicture picture{metafile.Width(), metafile.Height(), {}};
  const auto& ops = metafile.Ops();
  const bool hasBackground =
      !ops.empty() && CoversPicture(ops.front(), picture.Width, picture.Height);
  // The page is the painted area: the recorded size is one pixel larger
  // than the background, and that edge would show whatever lies under
  // the picture.
  if (hasBackground) {
    // A background reaching 99 in a picture 100 wide gives a page of 99; one reaching 120 leaves
    // it at 100.
    picture.Width = std::min(picture.Width, ops.front().Rect.Right);
    picture.Height = std::min(picture.Height, ops.front().Rect.Bottom);
  }
  const std::size_t first = background == TBackground::Omit && hasBackground ? 1 : 0;
  for (std::size_t i = first; i < ops.size(); ++i) {
    if (ops[i].Kind == TMetafileOp::TKind::FillRect) {
      AddFill(picture.Items, ops[i].BrushColor, ops[i].Rect);
    } else {
      AddText(picture.Items, ops[i]);
    }
  }
  return picture;
}

// Finds the largest square step whose multiples give every edge, as the greatest common divisor of
// all offsets and sizes. Needs at least one rectangle. Spans 10-13 and 16-22 in both directions
// give offsets 0 and 6, sizes 3 and 6, so step 3 from 10.
TAreaGrid GridOf(const std::vector<TRect>& rects) {
  auto step = [&rects](int originLeft, int originTop) {
    int gcd = 0;
    for (const TRect& r : rects) {
      for (int length :
           {r.Left - originLeft, r.Top - originTop, r.Right - r.Left, r.Bottom - r.Top})
        gcd = std::gcd(gcd, length);
    }
    return gcd;
  };
  TAreaGrid grid{rects.front().Left, rects.front().Top, 0};
  for (const TRect& r : rects) {
    grid.Left = std::min(grid.Left, r.Left);
    grid.Top = std::min(grid.Top, r.Top);
  }
  grid.Step = step(grid.Left, grid.Top);
  // Origin 0 is taken only when it keeps the step as coarse; in the example above it would shrink
  // the step to 1.
  if (step(0, 0) == grid.Step)
    grid.Left = grid.Top = 0;
  return grid;
}

bool IsOneRowHigh(const TFilledArea& area) {
  const int height = area.Rects.front().Bottom - area.Rects.front().Top;
  return std::ranges::all_of(area.Rects,
                             [height](const TRect& r) { return r.Bottom - r.Top == height; });
}

int FontPixelHeight(const TFont& font) {
  // Adding half the divisor rounds to the nearest pixel: size 11 gives 1092 / 72, so 15.
  return font.Size <= 0 ? 0 : (font.Size * 96 + 36) / 72;
}

// Goes through code points because ShiftJisToUtf8 throws on bytes that do not decode; here they
// become U+FFFD.
std::string FontFamilyUtf8(const TFont& font) {
  return CodePointsToUtf8(ShiftJisToCodePoints(font.Name));
}

} // namespace qr
