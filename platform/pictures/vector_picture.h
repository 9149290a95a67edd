// A recorded picture regrouped for the vector file formats.
//
// Fills of one colour that follow each other (the module runs of one symbol)
// become one filled area, so a writer can draw them as one path. A text
// becomes the fill of its box followed by the text itself, which keeps the
// text as text in every format.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics.h"

namespace qr {

class TRecordedMetafile;

struct TFilledArea {
  TColor Color = clBlack;
  std::vector<TRect> Rects; // each Left <= x < Right, Top <= y < Bottom
};

struct TTextLine {
  int X = 0, Y = 0; // top-left of the text box
  int Width = 0, Height = 0;
  int Ascent = 0;       // from the top of the box to the baseline
  std::string ShiftJis; // the text as recorded
  std::u32string Text;  // the same text decoded; bytes that do not decode are U+FFFD
  TFont Font;
};

// A pixel image stretched over its box, kept as one image in every format.
struct TImageItem {
  TRect Box{};
  std::shared_ptr<const TPixelImage> Pixels;
};

// One filled area, one text or one image, in drawing order.
struct TVectorItem {
  bool IsText = false;
  TFilledArea Area; // when neither text nor image
  TTextLine Line;   // when IsText
  TImageItem Image; // when IsImage()
  bool IsImage() const { return Image.Pixels != nullptr; }
};

struct TVectorPicture {
  int Width = 0, Height = 0; // pixels: the painted area, the page of a file
  std::vector<TVectorItem> Items;
};

// Keep: the picture as recorded. Omit: without the sheet background, the
// recording's first fill when it covers the whole picture; the text boxes
// keep their fill, as they do in a transparent bitmap.
enum class TBackground { Keep, Omit };

// The page of the picture in pixels: the painted area. Throws
// std::invalid_argument for an empty picture.
struct TVectorPage {
  int Width = 0, Height = 0;
};
TVectorPage VectorPageOf(const TRecordedMetafile& metafile);

// Hands each filled area, text and image to each, in drawing order, as soon as it
// is complete: only one item is in memory at a time, so a writer can stream
// a sheet of millions of fills. Throws std::invalid_argument for an empty
// picture.
using TVectorItemSink = std::function<void(const TVectorItem& item)>;
void ForEachVectorItem(const TRecordedMetafile& metafile, TBackground background,
                       const TVectorItemSink& each);

// The whole picture at once, for small pictures and tests.
TVectorPicture MakeVectorPicture(const TRecordedMetafile& metafile, TBackground background);

// The coarsest grid every rectangle of an area lies on: the module grid of a
// symbol, whatever its pixels per module. Its origin is the picture's own
// where the grid allows it, which spares a translation; else the area's
// top-left corner. The area must not be empty.
struct TAreaGrid {
  int Left = 0, Top = 0; // the grid's origin, in pixels
  int Step = 1;          // pixels per grid unit
};
TAreaGrid GridOf(const std::vector<TRect>& rects);

// Whether every rectangle of the area has the same height, as the module
// runs of a symbol have: such an area can be drawn as strokes of that width.
bool IsOneRowHigh(const TFilledArea& area);

// The font's em height in pixels: its points at its Dpi pixels per inch.
int FontPixelHeight(const TFont& font);

// The face to name in a file, in UTF-8: empty stays empty.
std::string FontFamilyUtf8(const TFont& font);

} // namespace qr
