#include "vector_picture.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "recorded_metafile.h"
#include "sjis.h"

namespace qr {

namespace {

bool CoversPicture(const TMetafileOps& ops, int width, int height) {
  // The sheet is one pixel smaller than the finished picture in each direction.
  if (ops.empty() || !ops.IsFill(0))
    return false;
  const TRect& r = ops.FillRect(0);
  return r.Left <= 0 && r.Top <= 0 && r.Right >= width - 1 && r.Bottom >= height - 1;
}

// Gathers the fills of one colour that follow each other into one area,
// and hands each finished item on.
class TItemGatherer {
public:
  TItemGatherer(const TRecordedMetafile& metafile, const TVectorItemSink& each)
      : FMetafile(metafile), FEach(each) {}

  void AddFill(TColor color, const TRect& rect) {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
      return;
    if (FPending && FItem.Area.Color != color)
      Flush();
    if (!FPending) {
      FItem.Area.Color = color;
      FItem.Area.Rects.clear();
      FPending = true;
    }
    FItem.Area.Rects.push_back(rect);
  }

  // A text is the fill of its box, then the text itself.
  void AddText(const TMetafileOp& op) {
    AddFill(op.BrushColor, {op.X, op.Y, op.X + op.TextWidth, op.Y + op.TextHeight});
    Flush();
    TVectorItem text;
    text.IsText = true;
    text.Line = {op.X,
                 op.Y,
                 op.TextWidth,
                 op.TextHeight,
                 op.TextAscent,
                 op.Text,
                 FMetafile.TextOf(op.Text),
                 op.Font};
    FEach(text);
  }

  void AddImage(const TMetafileOp& op) {
    Flush();
    TVectorItem image;
    image.Image = {op.Rect, op.Image};
    FEach(image);
  }

  void Flush() {
    if (FPending)
      FEach(FItem);
    FPending = false;
  }

private:
  const TRecordedMetafile& FMetafile;
  const TVectorItemSink& FEach;
  TVectorItem FItem; // the area being gathered, its buffer kept from one to the next
  bool FPending = false;
};

} // namespace

TVectorPage VectorPageOf(const TRecordedMetafile& metafile) {
  if (metafile.Empty())
    throw std::invalid_argument("an empty picture has no vector form");
  TVectorPage page{metafile.Width(), metafile.Height()};
  // The page is the painted area: the recorded size is one pixel larger
  // than the background, and that edge would show whatever lies under
  // the picture.
  const TMetafileOps& ops = metafile.Ops();
  if (CoversPicture(ops, page.Width, page.Height)) {
    page.Width = std::min(page.Width, ops.FillRect(0).Right);
    page.Height = std::min(page.Height, ops.FillRect(0).Bottom);
  }
  return page;
}

void ForEachVectorItem(const TRecordedMetafile& metafile, TBackground background,
                       const TVectorItemSink& each) {
  if (metafile.Empty())
    throw std::invalid_argument("an empty picture has no vector form");
  const TMetafileOps& ops = metafile.Ops();
  const bool hasBackground = CoversPicture(ops, metafile.Width(), metafile.Height());
  TItemGatherer items(metafile, each);
  for (std::size_t i = background == TBackground::Omit && hasBackground ? 1 : 0; i < ops.size();
       ++i) {
    if (ops.IsFill(i))
      items.AddFill(ops.FillColor(i), ops.FillRect(i));
    else if (ops.IsImage(i))
      items.AddImage(ops[i]);
    else
      items.AddText(ops[i]);
  }
  items.Flush();
}

TVectorPicture MakeVectorPicture(const TRecordedMetafile& metafile, TBackground background) {
  const TVectorPage page = VectorPageOf(metafile);
  TVectorPicture picture{page.Width, page.Height, {}};
  ForEachVectorItem(metafile, background,
                    [&picture](const TVectorItem& item) { picture.Items.push_back(item); });
  return picture;
}

TAreaGrid GridOf(const std::vector<TRect>& rects) {
  auto step = [&rects](int originLeft, int originTop) {
    int gcd = 0;
    for (const TRect& r : rects) {
      for (int length :
           {r.Left - originLeft, r.Top - originTop, r.Right - r.Left, r.Bottom - r.Top})
        gcd = std::gcd(gcd, length);
      if (gcd == 1) // no coarser grid: a sheet at one pixel a module stops at once
        break;
    }
    return gcd;
  };
  TAreaGrid grid{rects.front().Left, rects.front().Top, 0};
  for (const TRect& r : rects) {
    grid.Left = std::min(grid.Left, r.Left);
    grid.Top = std::min(grid.Top, r.Top);
  }
  grid.Step = step(grid.Left, grid.Top);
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
  return font.Size <= 0 || font.Dpi <= 0 ? 0 : int((std::int64_t(font.Size) * font.Dpi + 36) / 72);
}

std::string FontFamilyUtf8(const TFont& font) {
  return CodePointsToUtf8(ShiftJisToCodePoints(font.Name));
}

} // namespace qr
