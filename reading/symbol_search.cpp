#include "symbol_search.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qrread {
namespace {

struct TPoint {
  double X = 0, Y = 0;
};

std::array<TPoint, 4> CornersOf(const TReadSymbol& s) {
  std::array<TPoint, 4> corners;
  for (std::size_t k = 0; k < 4; ++k)
    corners[k] = {double(s.Corners[2 * k]), double(s.Corners[2 * k + 1])};
  return corners;
}

// The lengths of the quadrilateral's four edges.
std::array<double, 4> EdgeLengths(const TReadSymbol& s) {
  const std::array<TPoint, 4> c = CornersOf(s);
  std::array<double, 4> edges;
  for (std::size_t k = 0; k < 4; ++k)
    edges[k] = std::hypot(c[(k + 1) % 4].X - c[k].X, c[(k + 1) % 4].Y - c[k].Y);
  return edges;
}

} // namespace

int SymbolSide(const TReadSymbol& s) {
  return int(std::ceil(std::ranges::max(EdgeLengths(s))));
}

double ShortestSide(const TReadSymbol& s) {
  return std::ranges::min(EdgeLengths(s));
}

namespace {

// Whether p lies inside the convex quadrilateral c, whichever way round its
// corners go.
bool Inside(const std::array<TPoint, 4>& c, TPoint p) {
  bool anyLeft = false, anyRight = false;
  for (std::size_t k = 0; k < 4; ++k) {
    const TPoint a = c[k], b = c[(k + 1) % 4];
    const double cross = (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
    anyLeft = anyLeft || cross > 0;
    anyRight = anyRight || cross < 0;
  }
  return !(anyLeft && anyRight);
}

// The pixels of a window of the picture, as a picture of its own.
TGreyPicture Window(const TGreyPicture& p, int left, int top, int width, int height) {
  TGreyPicture w{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y) {
    const auto row = p.Pixels.begin() + std::ptrdiff_t(top + y) * p.Width + left;
    std::copy(row, row + width, w.Pixels.begin() + std::ptrdiff_t(y) * width);
  }
  return w;
}

// The symbols of a window of the picture, their corners in the picture's
// coordinates.
std::vector<TReadSymbol> ReadWindow(const TGreyPicture& p, int left, int top, int width, int height,
                                    int maxSymbols) {
  const TGreyPicture w = Window(p, left, top, width, height);
  std::vector<TReadSymbol> read = ReadGrey(w.Pixels, w.Width, w.Height, false, maxSymbols);
  for (TReadSymbol& s : read) {
    for (std::size_t k = 0; k < 8; k += 2) {
      s.Corners[k] += left;
      s.Corners[k + 1] += top;
    }
  }
  return read;
}

// The window origins along one side: windows of size window every step, the
// last one ending at the side's end.
std::vector<int> Origins(int length, int window, int step) {
  std::vector<int> origins{0};
  while (origins.back() + window < length)
    origins.push_back(std::min(origins.back() + step, length - window));
  return origins;
}

TPoint Centre(const TReadSymbol& s) {
  TPoint centre;
  for (const TPoint& p : CornersOf(s))
    centre = {centre.X + p.X / 4, centre.Y + p.Y / 4};
  return centre;
}

} // namespace

// Symbols whose centres lie within half a symbol of the row's first one, top
// to bottom, share its row.
void SortInReadingOrder(std::vector<TReadSymbol>& symbols) {
  std::ranges::sort(symbols, {}, [](const TReadSymbol& s) { return Centre(s).Y; });
  for (auto row = symbols.begin(); row != symbols.end();) {
    const double limit = Centre(*row).Y + SymbolSide(*row) / 2.0;
    const auto end =
        std::find_if(row, symbols.end(), [&](const TReadSymbol& s) { return Centre(s).Y > limit; });
    std::sort(row, end,
              [](const TReadSymbol& a, const TReadSymbol& b) { return Centre(a).X < Centre(b).X; });
    row = end;
  }
}

void PaintOut(TGreyPicture& picture, const TReadSymbol& symbol) {
  std::array<TPoint, 4> c = CornersOf(symbol);
  // A little wider than the corners, so no edge module is left half drawn.
  const TPoint centre = Centre(symbol);
  for (TPoint& p : c)
    p = {centre.X + (p.X - centre.X) * 1.04, centre.Y + (p.Y - centre.Y) * 1.04};
  double left = c[0].X, right = c[0].X, top = c[0].Y, bottom = c[0].Y;
  for (const TPoint& p : c) {
    left = std::min(left, p.X), right = std::max(right, p.X);
    top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  }
  const int x0 = std::max(0, int(std::floor(left)) - 1);
  const int x1 = std::min(picture.Width - 1, int(std::ceil(right)) + 1);
  const int y0 = std::max(0, int(std::floor(top)) - 1);
  const int y1 = std::min(picture.Height - 1, int(std::ceil(bottom)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (Inside(c, {x + 0.5, y + 0.5}))
        picture.Pixels[std::size_t(y) * std::size_t(picture.Width) + std::size_t(x)] = 255;
    }
  }
}

std::vector<TReadSymbol> SearchWindows(TGreyPicture& rest, int width, int height, int step,
                                       int maxSymbols) {
  std::vector<TReadSymbol> found;
  width = std::min(width, rest.Width);
  height = std::min(height, rest.Height);
  for (const int top : Origins(rest.Height, height, step)) {
    for (const int left : Origins(rest.Width, width, step)) {
      for (bool more = true; more && int(found.size()) < maxSymbols;) {
        const std::vector<TReadSymbol> read =
            ReadWindow(rest, left, top, width, height, maxSymbols - int(found.size()));
        for (const TReadSymbol& s : read)
          PaintOut(rest, s);
        found.insert(found.end(), read.begin(), read.end());
        more = int(read.size()) >= ReaderSymbolsAtOnce;
      }
    }
  }
  return found;
}

std::vector<TReadSymbol> SearchSymbols(const TGreyPicture& picture, int maxSymbols) {
  std::vector<TReadSymbol> found =
      ReadGrey(picture.Pixels, picture.Width, picture.Height, false, maxSymbols);
  if (int(found.size()) < ReaderSymbolsAtOnce || int(found.size()) >= maxSymbols) {
    SortInReadingOrder(found);
    return found;
  }
  TGreyPicture rest = picture;
  int side = 1;
  for (const TReadSymbol& s : found) {
    PaintOut(rest, s);
    side = std::max(side, SymbolSide(s));
  }
  // Windows every two symbols, each wide enough to hold a whole symbol with
  // room around it wherever one lies: a few symbols each, fewer than the
  // reader returns at once, and few finder patterns to pair (which is what
  // makes a read of a crowded sheet slow).
  const int step = 2 * side;
  const int width = std::min(rest.Width, step + side + side / 2);
  const int height = std::min(rest.Height, step + side + side / 2);
  const std::vector<TReadSymbol> more =
      SearchWindows(rest, width, height, step, maxSymbols - int(found.size()));
  found.insert(found.end(), more.begin(), more.end());
  SortInReadingOrder(found);
  return found;
}

} // namespace qrread
