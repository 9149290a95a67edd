// Reading a photo of a sheet in several passes, as a phone's reader does:
// the picture at its own size and smaller, with the reader's own local
// threshold and with ones of ours, the symbols found in a pass painted out
// before the next. The passes stop as soon as the caller has all it needs.
#pragma once

#include <functional>
#include <vector>

#include "grey_picture.h"
#include "symbol_reader.h"
#include "zbar_pass.h"

namespace qrread {

// How dark is told from light before the reader sees the picture.
enum class TThreshold {
  Reader, // the reader's own, local to each block
  Global, // one level for the whole picture (Otsu's)
  Wide,   // the mean of a wide neighbourhood: for light that changes across the sheet
};

struct TPass {
  // Of the picture's own size. A pass at its own size (1) reads the picture
  // made smaller where that loses nothing: a large photo to about
  // WorkPixels, or, once the symbols found have shown how wide their modules
  // are, so that they are AmpleModulePixels wide (module_width.h).
  double Scale = 1;
  TThreshold Threshold = TThreshold::Reader;
  // Read in windows about two symbols wide, half overlapping: the reader
  // pairs finder patterns of one symbol, not of neighbours that a tilt makes
  // look alike.
  bool Windows = false;
  // At the picture's full size, however large: the last resort for a large
  // photo of narrow modules, run only while no symbol has shown how wide
  // its modules are.
  bool FullSize = false;
};

// A photo larger than this is read made smaller to it until a symbol has
// shown how wide its modules are, and zbar never looks at more: 12-megapixel
// photos of a sheet keep modules wide enough at a third of their pixels.
inline constexpr double WorkPixels = 4'000'000;

// The scale (at most 1) that brings the picture down to WorkPixels.
double WorkScale(const TGreyPicture& picture);

// The passes in order: the first is a plain read, which is all a clean sheet needs.
extern const std::vector<TPass> PhotoPasses;

// What a photo gave: its symbols, corners in its coordinates, and how many
// more its finder patterns show that none of the passes read.
struct TPhotoRead {
  std::vector<TReadSymbol> Symbols;
  int Unread = 0;
};

// The symbols of the picture: pass after pass until enough(found so far)
// says nothing is missing and every symbol the finder patterns show is
// read, or the passes run out. enough is asked after every pass that found
// something. Symbols the finder patterns show and the passes left are read
// again from their own area, as they are, mirrored, and (light on dark) as
// a negative. When the passes end with something still missing (or
// nothing found), the second reader looks at what is left.
TPhotoRead SearchPhoto(const TGreyPicture& picture, int maxSymbols,
                       const std::function<bool(const std::vector<TReadSymbol>&)>& enough,
                       TSecondReader second = TSecondReader::Zbar);

// The picture made smaller by the factor (0 < factor <= 1), each pixel the
// mean of those it covers.
TGreyPicture Shrunk(const TGreyPicture& picture, double factor);

// The picture in black and white by the threshold (the reader's: as it is).
// Taken by value: a picture made for the pass is thresholded where it lies.
TGreyPicture Thresholded(TGreyPicture picture, TThreshold threshold);

} // namespace qrread
