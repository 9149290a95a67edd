#include "photo_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "finder_marks.h"
#include "module_width.h"
#include "rmqr_reader.h"
#include "symbol_search.h"
#include "zbar_pass.h"

namespace qrread {

// Smaller scales first: blur, noise and JPEG blocks shrink with the picture
// while the modules stay wide enough; then our own thresholds for uneven
// light; last, a large photo whose modules no symbol has shown at its full size.
const std::vector<TPass> PhotoPasses = {
    {1.0, TThreshold::Reader},
    {0.75, TThreshold::Reader},
    {0.5, TThreshold::Reader},
    {1.0, TThreshold::Reader, true},
    {1.0, TThreshold::Global},
    {0.35, TThreshold::Reader},
    {0.6, TThreshold::Reader},
    {0.75, TThreshold::Wide},
    {0.5, TThreshold::Global},
    {1.0, TThreshold::Reader, true, true},
    {1.0, TThreshold::Global, false, true},
};

namespace {

// The level Otsu's method finds: the one that best parts the histogram in two.
int OtsuLevel(const TGreyPicture& p) {
  std::array<double, 256> histogram{};
  for (const std::uint8_t v : p.Pixels)
    ++histogram[v];
  const double total = double(p.Pixels.size());
  double sum = 0;
  for (int v = 0; v < 256; ++v)
    sum += v * histogram[std::size_t(v)];
  double below = 0, belowSum = 0, best = -1;
  int level = 128;
  for (int v = 0; v < 256; ++v) {
    below += histogram[std::size_t(v)];
    belowSum += v * histogram[std::size_t(v)];
    const double above = total - below;
    if (below == 0 || above == 0)
      continue;
    const double meanBelow = belowSum / below, meanAbove = (sum - belowSum) / above;
    const double between = below * above * (meanBelow - meanAbove) * (meanBelow - meanAbove);
    if (between > best)
      best = between, level = v;
  }
  return level;
}

// Each pixel against the mean of a square a sixteenth of the picture wide
// around it. The sums down each column of the square's rows move down a row
// at a time, so the work stays by the pixel and the memory by the row.
TGreyPicture WideThreshold(const TGreyPicture& p) {
  const std::size_t w = std::size_t(p.Width);
  const int radius = std::max(8, std::max(p.Width, p.Height) / 32);
  const auto row = [&](int y) { return p.Pixels.data() + std::size_t(y) * w; };
  std::vector<std::uint32_t> columns(w, 0);
  std::vector<std::uint64_t> prefix(w + 1, 0);
  TGreyPicture out{p.Width, p.Height, std::vector<std::uint8_t>(p.Pixels.size())};
  int y0 = 0, y1 = 0; // the rows summed in columns: y0 <= y < y1
  for (int y = 0; y < p.Height; ++y) {
    for (; y1 < std::min(p.Height, y + radius + 1); ++y1)
      for (std::size_t x = 0; x < w; ++x)
        columns[x] += row(y1)[x];
    for (; y0 < y - radius; ++y0)
      for (std::size_t x = 0; x < w; ++x)
        columns[x] -= row(y0)[x];
    for (std::size_t x = 0; x < w; ++x)
      prefix[x + 1] = prefix[x] + columns[x];
    const auto rows = std::uint64_t(y1 - y0);
    std::uint8_t* to = out.Pixels.data() + std::size_t(y) * w;
    for (int x = 0; x < p.Width; ++x) {
      const auto x0 = std::size_t(std::max(0, x - radius)),
                 x1 = std::size_t(std::min(p.Width, x + radius + 1));
      const std::uint64_t area = (x1 - x0) * rows;
      const std::uint64_t sum = prefix[x1] - prefix[x0];
      // A little below the mean, so even paper does not break up into specks.
      to[x] = row(y)[x] * area + 8 * area < sum ? 0 : 255;
    }
  }
  return out;
}

// The mean of a block of pixels: its sum over its pixel count, by a
// multiplication where that is exact, as it is for a block of a photo's
// pixels made smaller; a division costs many times as much.
class TMeanOf {
public:
  TMeanOf() = default;
  explicit TMeanOf(std::uint32_t pixels)
      : FPixels(pixels), FReciprocal(((std::uint64_t(1) << Shift) + pixels - 1) / pixels) {}
  // sum: of at most as many bytes as the block's pixels.
  std::uint32_t operator()(std::uint32_t sum) const {
    return FPixels < MostPixels ? std::uint32_t((sum * FReciprocal) >> Shift) : sum / FPixels;
  }

private:
  // floor(sum * ceil(2^40 / n) / 2^40) is floor(sum / n) while sum * n < 2^40,
  // which a sum of n bytes keeps for n below 2^16; the product stays in 64 bits.
  static constexpr int Shift = 40;
  static constexpr std::uint32_t MostPixels = 1u << 16;
  std::uint32_t FPixels = 1;
  std::uint64_t FReciprocal = std::uint64_t(1) << Shift;
};

// The symbol's corners in a picture scale times the size of the one read.
TReadSymbol ScaledBack(TReadSymbol s, double scale) {
  for (int& c : s.Corners)
    c = int(std::lround(c / scale));
  return s;
}

// The symbols of a pass's picture: in windows two symbols wide (as large as
// the largest found so far, else half the picture's shorter side), or whole.
std::vector<TReadSymbol> ReadPass(TGreyPicture& seen, const TPass& pass, double scale,
                                  const std::vector<TReadSymbol>& found, int maxSymbols) {
  if (!pass.Windows)
    return SearchSymbols(seen, maxSymbols);
  int side = 0;
  for (const TReadSymbol& s : found)
    side = std::max(side, int(SymbolSide(s) * scale));
  const int window = side > 0 ? 2 * side : std::min(seen.Width, seen.Height) / 2;
  return SearchWindows(seen, window, window, std::max(1, window / 2), maxSymbols);
}

// The scale a pass reads the picture at, by what the symbols found so far
// have shown of their modules' width; none to skip the pass.
std::optional<double> PassScale(const TPass& pass, const TGreyPicture& picture,
                                std::optional<double> modulePixels) {
  if (pass.FullSize)
    return modulePixels ? std::nullopt : std::optional<double>(1.0);
  if (pass.Scale < 1)
    return pass.Scale;
  if (modulePixels)
    return ScaleForModules(*modulePixels);
  return WorkScale(picture);
}

// The narrowest modules among the symbols found, where they can be counted.
class TModuleWidth {
public:
  explicit TModuleWidth(const TGreyPicture& picture) : FPicture(picture) {}
  void Measure(const TReadSymbol& symbol) {
    if (const std::optional<double> width = ModulePixels(FPicture, symbol))
      FNarrowest = FNarrowest ? std::min(*FNarrowest, *width) : *width;
  }
  std::optional<double> Narrowest() const { return FNarrowest; }

private:
  const TGreyPicture& FPicture;
  std::optional<double> FNarrowest;
};

// A pass as it is read: one read the same way as an earlier one is skipped.
struct TPassRead {
  double Scale;
  TThreshold Threshold;
  bool Windows;
  bool operator==(const TPassRead&) const = default;
};

// Whether two reads are one symbol read twice: the same data, the centre of
// one within the other's side of the other's (a symbol whose corners the
// reader gave too small is not painted out whole, and is found again).
bool SameSymbol(const TReadSymbol& a, const TReadSymbol& b) {
  if (a.Bytes != b.Bytes || a.SequenceIndex != b.SequenceIndex || a.SequenceId != b.SequenceId)
    return false;
  double ax = 0, ay = 0, bx = 0, by = 0;
  for (std::size_t k = 0; k < 8; k += 2) {
    ax += a.Corners[k] / 4.0, ay += a.Corners[k + 1] / 4.0;
    bx += b.Corners[k] / 4.0, by += b.Corners[k + 1] / 4.0;
  }
  return std::hypot(ax - bx, ay - by) < std::max(SymbolSide(a), SymbolSide(b));
}

// The finder patterns are looked for in a photo made smaller to this: their
// modules stay wide enough, and the search costs by the pixel.
constexpr double FinderPixels = 2'500'000;
// A picture smaller than a quarter of this is looked at enlarged to about
// it, so that modules two pixels wide keep their edges.
constexpr double EnlargedPixels = 1'000'000;

// The picture factor times as large, each pixel between its neighbours'
// greys (bilinear): edges that fell within a pixel come out where they lay.
TGreyPicture Enlarged(const TGreyPicture& p, int factor) {
  TGreyPicture out{p.Width * factor, p.Height * factor, {}};
  out.Pixels.resize(std::size_t(out.Width) * std::size_t(out.Height));
  // Each output column's two source columns and the weight of the second, in 256ths.
  std::vector<int> x0(std::size_t(out.Width)), x1(x0.size()), wx(x0.size());
  for (int x = 0; x < out.Width; ++x) {
    const double sx = std::clamp((x + 0.5) / factor - 0.5, 0.0, double(p.Width - 1));
    x0[std::size_t(x)] = int(sx);
    x1[std::size_t(x)] = std::min(p.Width - 1, int(sx) + 1);
    wx[std::size_t(x)] = int((sx - int(sx)) * 256);
  }
  for (int y = 0; y < out.Height; ++y) {
    const double sy = std::clamp((y + 0.5) / factor - 0.5, 0.0, double(p.Height - 1));
    const int y0 = int(sy), y1 = std::min(p.Height - 1, y0 + 1), wy = int((sy - y0) * 256);
    const std::uint8_t* a = p.Pixels.data() + std::size_t(y0) * std::size_t(p.Width);
    const std::uint8_t* b = p.Pixels.data() + std::size_t(y1) * std::size_t(p.Width);
    std::uint8_t* to = out.Pixels.data() + std::size_t(y) * std::size_t(out.Width);
    for (std::size_t x = 0; x < std::size_t(out.Width); ++x) {
      const int top = a[x0[x]] * (256 - wx[x]) + a[x1[x]] * wx[x];
      const int bottom = b[x0[x]] * (256 - wx[x]) + b[x1[x]] * wx[x];
      to[x] = std::uint8_t((top * (256 - wy) + bottom * wy) >> 16);
    }
  }
  return out;
}

// The picture's finder patterns and the symbols they show, in its own
// coordinates. A small picture (a symbol drawn a pixel or two a module) is
// looked at enlarged, a large one made smaller.
TFinderSearch PictureFinders(const TGreyPicture& picture) {
  const double pixels = double(picture.Width) * picture.Height;
  const int factor = std::clamp(int(std::sqrt(EnlargedPixels / pixels)), 1, 4);
  const double scale = factor > 1 ? factor : std::min(1.0, std::sqrt(FinderPixels / pixels));
  TFinderSearch search = SearchFinders(factor > 1  ? Enlarged(picture, factor)
                                       : scale < 1 ? Shrunk(picture, scale)
                                                   : picture);
  const double back =
      factor > 1 ? 1.0 / factor
                 : double(picture.Width) / std::max(1, int(std::lround(picture.Width * scale)));
  const auto scaleBack = [&](TFinderMark& m) { m.X *= back, m.Y *= back, m.Module *= back; };
  std::ranges::for_each(search.Marks, scaleBack);
  for (TCandidate& c : search.Candidates) {
    std::ranges::for_each(c.Marks, scaleBack);
    for (double& edge : c.Box)
      edge *= back;
  }
  return search;
}

// How a candidate's area is read: as it is or as its negative, and as it
// is or mirrored left to right.
struct TAreaWay {
  bool Negative = false;
  bool Mirrored = false;
};

// The area of the picture in the box, made smaller so that modules of the
// width given are no wider than the reader needs, turned the way given.
TGreyPicture Area(const TGreyPicture& p, int left, int top, int width, int height, double scale,
                  TAreaWay way) {
  TGreyPicture area{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from =
        p.Pixels.data() + std::size_t(top + y) * std::size_t(p.Width) + std::size_t(left);
    std::uint8_t* to = area.Pixels.data() + std::size_t(y) * std::size_t(width);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t v = from[way.Mirrored ? width - 1 - x : x];
      to[x] = way.Negative ? std::uint8_t(255 - v) : v;
    }
  }
  return scale < 1 ? Shrunk(area, scale) : area;
}

// The symbols read in the areas of the candidates: each area as it is and
// mirrored, as its negative for a light-on-dark one.
std::vector<TReadSymbol> ReadCandidates(const TGreyPicture& rest,
                                        const std::vector<TCandidate>& candidates, int maxSymbols) {
  std::vector<TReadSymbol> found;
  for (const TCandidate& c : candidates) {
    const int left = std::max(0, int(c.Box[0])), top = std::max(0, int(c.Box[1]));
    const int right = std::min(rest.Width, int(std::ceil(c.Box[2]))),
              bottom = std::min(rest.Height, int(std::ceil(c.Box[3])));
    if (right - left < 21 || bottom - top < 21)
      continue;
    double module = 0;
    for (const TFinderMark& m : c.Marks)
      module = std::max(module, m.Module);
    const double scale = ScaleForModules(module);
    for (const bool mirrored : {false, true}) {
      if (int(found.size()) >= maxSymbols)
        return found;
      const TGreyPicture area =
          Area(rest, left, top, right - left, bottom - top, scale, {c.Light, mirrored});
      std::vector<TReadSymbol> read =
          ReadGrey(area.Pixels, area.Width, area.Height, false,
                   std::min(ReaderSymbolsAtOnce, maxSymbols - int(found.size())));
      const double back = double(right - left) / area.Width;
      for (TReadSymbol& s : read) {
        for (std::size_t k = 0; k < 8; k += 2) {
          const double x = s.Corners[k] * back, y = s.Corners[k + 1] * back;
          s.Corners[k] = left + int(std::lround(mirrored ? right - left - 1 - x : x));
          s.Corners[k + 1] = top + int(std::lround(y));
        }
        found.push_back(std::move(s));
      }
      if (!read.empty())
        break;
    }
  }
  return found;
}

} // namespace

double WorkScale(const TGreyPicture& picture) {
  return std::min(1.0, std::sqrt(WorkPixels / (double(picture.Width) * picture.Height)));
}

TGreyPicture Shrunk(const TGreyPicture& p, double factor) {
  const int width = std::max(1, int(std::lround(p.Width * factor)));
  const int height = std::max(1, int(std::lround(p.Height * factor)));
  TGreyPicture out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
  // The columns each pixel of a row covers, worked out once for all rows.
  std::vector<int> left(std::size_t(width) + 1);
  for (int x = 0; x < width; ++x)
    left[std::size_t(x)] = int(std::int64_t(x) * p.Width / width);
  left[std::size_t(width)] = p.Width;
  int widest = 1;
  for (int x = 0; x < width; ++x)
    widest = std::max(widest, left[std::size_t(x) + 1] - left[std::size_t(x)]);
  // The sums down each column of the rows a row of pixels covers: a
  // pass along whole rows, which a photo's many pixels need.
  std::vector<std::uint32_t> columns(std::size_t(p.Width));
  std::vector<TMeanOf> meanOf(std::size_t(widest) + 1);
  for (int y = 0; y < height; ++y) {
    const int y0 = int(std::int64_t(y) * p.Height / height);
    const int y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * p.Height / height));
    std::fill(columns.begin(), columns.end(), 0);
    for (int sy = y0; sy < y1; ++sy) {
      const std::uint8_t* source = p.Pixels.data() + std::size_t(sy) * std::size_t(p.Width);
      for (std::size_t sx = 0; sx < columns.size(); ++sx)
        columns[sx] += source[sx];
    }
    for (int w = 1; w <= widest; ++w)
      meanOf[std::size_t(w)] = TMeanOf(std::uint32_t((y1 - y0) * w));
    for (int x = 0; x < width; ++x) {
      const int x0 = left[std::size_t(x)];
      const int x1 = std::max(x0 + 1, left[std::size_t(x) + 1]);
      std::uint32_t sum = 0;
      for (int sx = x0; sx < x1; ++sx)
        sum += columns[std::size_t(sx)];
      out.Pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
          std::uint8_t(meanOf[std::size_t(x1 - x0)](sum));
    }
  }
  return out;
}

TGreyPicture Thresholded(TGreyPicture p, TThreshold threshold) {
  switch (threshold) {
  case TThreshold::Reader:
    return p;
  case TThreshold::Wide:
    return WideThreshold(p);
  case TThreshold::Global:
    break;
  }
  const int level = OtsuLevel(p);
  for (std::uint8_t& v : p.Pixels)
    v = v <= level ? 0 : 255;
  return p;
}

TPhotoRead SearchPhoto(const TGreyPicture& picture, int maxSymbols,
                       const std::function<bool(const std::vector<TReadSymbol>&)>& enough,
                       TSecondReader second) {
  std::vector<TReadSymbol> found = SearchSymbols(picture, maxSymbols);
  const TFinderSearch finders = PictureFinders(picture);
  const std::vector<TFinderMark>& marks = finders.Marks;
  const std::vector<TCandidate>& candidates = finders.Candidates;
  // rMQR, which the first reader does not read, by its one finder pattern.
  for (TReadSymbol& s : ReadRmqr(picture, Unpaired(marks, candidates, found))) {
    if (int(found.size()) < maxSymbols)
      found.push_back(std::move(s));
  }
  // Where symbols were read: those found, and the same ones found again,
  // which show where the reader's corners of the first read fell short.
  std::vector<TReadSymbol> sightings = found;
  const auto unread = [&] { return int(Unread(candidates, sightings).size()); };
  // Passes go on while a symbol may be left: one the candidates show, or
  // two finder patterns of none (three that do not quite make a corner: a
  // symbol bent or tilted further than the candidates allow).
  const auto allRead = [&] {
    return unread() == 0 && Unpaired(marks, candidates, sightings).size() < 2;
  };
  if (!found.empty() && enough(found) && allRead())
    return {std::move(found), 0};
  TGreyPicture rest = picture;
  TModuleWidth modules(picture);
  const auto keep = [&](std::vector<TReadSymbol> more, double scale) {
    bool added = false;
    for (TReadSymbol& s : more) {
      s = ScaledBack(s, scale);
      PaintOut(rest, s);
      sightings.push_back(s);
      if (std::ranges::any_of(found, [&](const TReadSymbol& f) { return SameSymbol(f, s); }))
        continue;
      modules.Measure(s);
      found.push_back(std::move(s));
      added = true;
    }
    return added && enough(found) && allRead();
  };
  for (const TReadSymbol& s : found) {
    PaintOut(rest, s);
    modules.Measure(s);
  }
  bool done = false;
  const TPass& first = PhotoPasses.front();
  std::vector<TPassRead> read = {{first.Scale, first.Threshold, first.Windows}};
  for (std::size_t k = 1; k < PhotoPasses.size() && !done && int(found.size()) < maxSymbols; ++k) {
    const TPass& pass = PhotoPasses[k];
    const std::optional<double> passScale = PassScale(pass, picture, modules.Narrowest());
    if (!passScale)
      continue;
    const TPassRead way{*passScale, pass.Threshold, pass.Windows};
    if (std::find(read.begin(), read.end(), way) != read.end())
      continue;
    read.push_back(way);
    TGreyPicture seen = Thresholded(way.Scale < 1 ? Shrunk(rest, way.Scale) : rest, pass.Threshold);
    const double scale = double(seen.Width) / picture.Width;
    done = keep(ReadPass(seen, pass, scale, found, maxSymbols - int(found.size())), scale);
  }
  // Last the areas of the symbols still unread, each on its own: after the
  // passes, so that what they read stays as it was (a symbol read here
  // would change the scale they read at).
  if (const std::vector<TCandidate> left = Unread(candidates, sightings); !done && !left.empty())
    done = keep(ReadCandidates(rest, left, maxSymbols - int(found.size())), 1);
  if (!done && second == TSecondReader::Zbar && int(found.size()) < maxSymbols)
    keep(ZbarPass(rest, maxSymbols - int(found.size()), modules.Narrowest()), 1);
  SortInReadingOrder(found);
  const int left = unread();
  return {std::move(found), left};
}

} // namespace qrread
