#include "finder_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>

namespace qrread {
namespace {

// Each pixel dark or light against the level halfway between the darkest
// and lightest pixels of the 5 x 5 blocks around its own block: light that
// changes across the picture moves the level with it, and an edge blurred
// over a few pixels is cut in its middle. Where those blocks are all of one
// grey, every pixel is light.
class TDarkMap {
public:
  explicit TDarkMap(const TGreyPicture& p) : FWidth(p.Width), FHeight(p.Height) {
    // Blocks of a 64th of the picture's longer side, at least 8 pixels.
    const int Block = std::max(8, std::max(p.Width, p.Height) / 64);
    constexpr int Reach = 2, LeastContrast = 24;
    const int bw = (p.Width + Block - 1) / Block, bh = (p.Height + Block - 1) / Block;
    std::vector<std::uint8_t> least(std::size_t(bw) * std::size_t(bh), 255), most(least.size(), 0);
    for (int y = 0; y < p.Height; ++y) {
      const std::uint8_t* row = p.Pixels.data() + std::size_t(y) * std::size_t(p.Width);
      const std::size_t b = std::size_t(y / Block) * std::size_t(bw);
      for (int x = 0; x < p.Width; ++x) {
        std::uint8_t& l = least[b + std::size_t(x / Block)];
        std::uint8_t& m = most[b + std::size_t(x / Block)];
        l = std::min(l, row[x]);
        m = std::max(m, row[x]);
      }
    }
    std::vector<int> level(least.size());
    for (int by = 0; by < bh; ++by) {
      for (int bx = 0; bx < bw; ++bx) {
        int lo = 255, hi = 0;
        for (int y = std::max(0, by - Reach); y <= std::min(bh - 1, by + Reach); ++y) {
          for (int x = std::max(0, bx - Reach); x <= std::min(bw - 1, bx + Reach); ++x) {
            lo = std::min(lo, int(least[std::size_t(y) * std::size_t(bw) + std::size_t(x)]));
            hi = std::max(hi, int(most[std::size_t(y) * std::size_t(bw) + std::size_t(x)]));
          }
        }
        level[std::size_t(by) * std::size_t(bw) + std::size_t(bx)] =
            hi - lo < LeastContrast ? 0 : (lo + hi + 1) / 2;
      }
    }
    FDark.resize(p.Pixels.size());
    for (int y = 0; y < p.Height; ++y) {
      const std::size_t at = std::size_t(y) * std::size_t(p.Width);
      const int* levels = level.data() + std::size_t(y / Block) * std::size_t(bw);
      for (int x = 0; x < p.Width; ++x)
        FDark[at + std::size_t(x)] = p.Pixels[at + std::size_t(x)] < levels[x / Block];
    }
  }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Dark(int x, int y) const {
    return FDark[std::size_t(y) * std::size_t(FWidth) + std::size_t(x)] != 0;
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }

private:
  int FWidth, FHeight;
  std::vector<std::uint8_t> FDark;
};

// Whether five runs are a finder pattern's 1:1:3:1:1 within the slack
// (a fraction of a module each way).
bool FinderRatio(const std::array<int, 5>& runs, double slack) {
  const int total = std::accumulate(runs.begin(), runs.end(), 0);
  if (total < 10)
    return false;
  const double module = total / 7.0, most = module * slack;
  return std::abs(runs[0] - module) < most && std::abs(runs[1] - module) < most &&
         std::abs(runs[2] - 3 * module) < 3 * most && std::abs(runs[3] - module) < most &&
         std::abs(runs[4] - module) < most;
}

// The five runs through (x, y) along (dx, dy), the centre one the colour at
// (x, y); none past limit pixels a run. centre: how far along the middle
// of the centre run lies from (x, y).
bool RunsThrough(const TDarkMap& map, int x, int y, int dx, int dy, int limit,
                 std::array<int, 5>& runs, double& centre) {
  const bool colour = map.Dark(x, y);
  runs = {};
  int back = 0, forth = 0;
  // Backwards: the centre run's first half, then two rings.
  int cx = x, cy = y;
  for (int k = 2; k >= 0; --k) {
    const bool want = (k % 2 == 0) == colour;
    int n = 0;
    while (map.Inside(cx, cy) && map.Dark(cx, cy) == want && n <= limit)
      cx -= dx, cy -= dy, ++n;
    if (n == 0 || n > limit || (k > 0 && !map.Inside(cx, cy)))
      return false;
    runs[std::size_t(k)] += n;
    if (k == 2)
      back = n;
  }
  cx = x + dx, cy = y + dy;
  for (int k = 2; k <= 4; ++k) {
    const bool want = (k % 2 == 0) == colour;
    int n = 0;
    while (map.Inside(cx, cy) && map.Dark(cx, cy) == want && n <= limit)
      cx += dx, cy += dy, ++n;
    if ((n == 0 && k > 2) || n > limit || (k < 4 && !map.Inside(cx, cy)))
      return false;
    runs[std::size_t(k)] += n;
    if (k == 2)
      forth = n;
  }
  centre = (forth - (back - 1)) / 2.0;
  return true;
}

// A finder pattern whose row runs were found centred at (x, y): checked
// down, across again and along a diagonal, its centre found.
bool CrossChecked(const TDarkMap& map, double x, double y, int total, TFinderMark& mark) {
  const int limit = total;
  std::array<int, 5> runs;
  double shift = 0;
  const int ix = int(x), iy = int(y);
  if (!RunsThrough(map, ix, iy, 0, 1, limit, runs, shift) || !FinderRatio(runs, 0.5))
    return false;
  const int down = std::accumulate(runs.begin(), runs.end(), 0);
  if (down * 2 < total || down > total * 2)
    return false;
  const double cy = iy + shift;
  double cx = x;
  if (!RunsThrough(map, ix, int(cy), 1, 0, limit, runs, shift) || !FinderRatio(runs, 0.5))
    return false;
  const int across = std::accumulate(runs.begin(), runs.end(), 0);
  cx = ix + shift;
  if (!RunsThrough(map, int(cx), int(cy), 1, 1, limit, runs, shift) || !FinderRatio(runs, 0.75))
    return false;
  mark.X = cx + 0.5;
  mark.Y = cy + 0.5;
  mark.Module = (across + down) / 14.0;
  mark.Light = !map.Dark(int(cx), int(cy));
  return true;
}

constexpr double QuarterTurn = 1.5707963267948966;

// The angle of the mark's edges (modulo a quarter turn): the one along which
// its outer ring's edge lies nearest the centre.
double EdgeAngle(const TDarkMap& map, const TFinderMark& m) {
  constexpr int Rays = 72;
  std::array<double, Rays> edge{};
  const bool centre = map.Dark(int(m.X), int(m.Y));
  for (int k = 0; k < Rays; ++k) {
    const double a = 4 * QuarterTurn * k / Rays, dx = std::cos(a), dy = std::sin(a);
    // The centre, the inner ring, the outer ring, then outside: the third change.
    bool colour = centre;
    int changes = 0;
    double r = 0;
    for (; r < 6 * m.Module && changes < 3; r += 0.5) {
      const int x = int(m.X + dx * r), y = int(m.Y + dy * r);
      if (!map.Inside(x, y))
        break;
      if (map.Dark(x, y) != colour)
        ++changes, colour = !colour;
    }
    edge[std::size_t(k)] = r;
  }
  double best = 0, least = 1e18;
  for (int k = 0; k < Rays / 4; ++k) {
    double sum = 0;
    for (int q = 0; q < 4; ++q) {
      for (int j = -1; j <= 1; ++j)
        sum += edge[std::size_t((k + q * Rays / 4 + j + Rays) % Rays)];
    }
    if (sum < least)
      least = sum, best = 4 * QuarterTurn * k / Rays;
  }
  return best;
}

// How far a direction is from the mark's edges, in radians (0 to an eighth turn).
double OffEdge(const TFinderMark& m, double dx, double dy) {
  const double d = std::fmod(std::abs(std::atan2(dy, dx) - m.Angle), QuarterTurn);
  return std::min(d, QuarterTurn - d);
}

struct TMarkSum {
  TFinderMark Mark;
  int Hits = 0;
};

// A hit joins the mark it lies on (within a module of its centre, of about
// the same size), else starts one.
void Add(std::vector<TMarkSum>& sums, const TFinderMark& hit) {
  for (TMarkSum& s : sums) {
    TFinderMark& m = s.Mark;
    if (m.Light == hit.Light && std::hypot(m.X - hit.X, m.Y - hit.Y) < 2 * m.Module &&
        hit.Module < m.Module * 1.5 && m.Module < hit.Module * 1.5) {
      const double n = s.Hits;
      m.X = (m.X * n + hit.X) / (n + 1);
      m.Y = (m.Y * n + hit.Y) / (n + 1);
      m.Module = (m.Module * n + hit.Module) / (n + 1);
      ++s.Hits;
      return;
    }
  }
  sums.push_back({hit, 1});
}

struct TTriple {
  std::array<std::size_t, 3> Marks;
  double Misfit;
};

// How far three marks (a the corner) are from a square's corners: 0 for a
// right angle between equal legs; none when they are too far from it or
// the legs are no symbol's.
std::optional<double> CornerMisfit(const TFinderMark& a, const TFinderMark& b,
                                   const TFinderMark& c) {
  const double module = (a.Module + b.Module + c.Module) / 3;
  const double least = std::min({a.Module, b.Module, c.Module}),
               most = std::max({a.Module, b.Module, c.Module});
  if (most > least * 1.6)
    return std::nullopt;
  const double abx = b.X - a.X, aby = b.Y - a.Y, acx = c.X - a.X, acy = c.Y - a.Y;
  const double ab = std::hypot(abx, aby), ac = std::hypot(acx, acy);
  // Finder centres lie 14 (version 1) to 170 (version 40) modules apart.
  if (std::min(ab, ac) < 11 * module || std::max(ab, ac) > 190 * module)
    return std::nullopt;
  const double ratio = std::log(ab / ac);
  const double cosine = (abx * acx + aby * acy) / (ab * ac);
  if (std::abs(ratio) > std::log(1.6) || std::abs(cosine) > 0.35)
    return std::nullopt;
  // The legs run along the finder patterns' edges: three patterns of
  // neighbouring symbols on a sheet can make a corner too, across them.
  constexpr double MostOff = 0.4;
  if (OffEdge(a, abx, aby) > MostOff || OffEdge(a, acx, acy) > MostOff ||
      OffEdge(b, abx, aby) > MostOff || OffEdge(c, acx, acy) > MostOff)
    return std::nullopt;
  return std::abs(ratio) + std::abs(cosine);
}

} // namespace

namespace {

std::vector<TFinderMark> FinderMarks(const TDarkMap& map) {
  std::vector<TFinderMark> marks;
  std::vector<TMarkSum> sums;
  for (int y = 0; y < map.Height(); ++y) {
    std::array<int, 5> runs{};
    int filled = 0, run = 0;
    bool colour = map.Dark(0, y);
    for (int x = 0; x <= map.Width(); ++x) {
      if (x < map.Width() && map.Dark(x, y) == colour) {
        ++run;
        continue;
      }
      // A run of colour ends at x: the last five runs, the oldest first.
      std::rotate(runs.begin(), runs.begin() + 1, runs.end());
      runs[4] = run;
      filled = std::min(5, filled + 1);
      // The five runs start with the colour of the outer ring: the colour
      // that ends now, as they have odd count.
      if (filled == 5 && FinderRatio(runs, 0.5)) {
        const int total = std::accumulate(runs.begin(), runs.end(), 0);
        const double centre = x - runs[4] - runs[3] - runs[2] / 2.0;
        TFinderMark hit;
        if (CrossChecked(map, centre, y, total, hit) && hit.Light == !colour)
          Add(sums, hit);
      }
      colour = !colour;
      run = 1;
    }
  }
  for (const TMarkSum& s : sums) {
    if (s.Hits >= 2) {
      TFinderMark m = s.Mark;
      m.Angle = EdgeAngle(map, m);
      // The runs across and down a pattern turned by an angle are longer by
      // one over its cosine.
      m.Module *= std::cos(m.Angle > QuarterTurn / 2 ? QuarterTurn - m.Angle : m.Angle);
      marks.push_back(m);
    }
  }
  return marks;
}

// Whether the timing pattern runs beside the leg from a to b, three modules
// towards the third pattern c: runs of one module each, light and dark in turn.
bool TimingBeside(const TDarkMap& map, const TFinderMark& a, const TFinderMark& b,
                  const TFinderMark& c) {
  const double module = (a.Module + b.Module + c.Module) / 3;
  const double lx = b.X - a.X, ly = b.Y - a.Y, leg = std::hypot(lx, ly);
  const double tx = c.X - a.X, ty = c.Y - a.Y, towards = std::hypot(tx, ty);
  const double ox = tx / towards * 3 * module, oy = ty / towards * 3 * module;
  // From the end of one separator to the start of the other.
  const double from = 4.5 * module / leg, to = 1 - 4.5 * module / leg;
  const int steps = int((to - from) * leg / (module / 4));
  if (steps < 8)
    return false;
  std::vector<int> runs;
  bool colour = false;
  int run = 0;
  for (int i = 0; i <= steps; ++i) {
    const double t = from + (to - from) * i / steps;
    const int x = int(a.X + lx * t + ox), y = int(a.Y + ly * t + oy);
    if (!map.Inside(x, y))
      return false;
    const bool dark = map.Dark(x, y) != a.Light;
    if (i > 0 && dark != colour)
      runs.push_back(run), run = 0;
    colour = dark;
    ++run;
  }
  // The first and last runs are cut by the ends; the modules between make
  // about leg - 9 runs of 4 steps.
  const double expected = leg / module - 9;
  if (runs.size() < 3 || double(runs.size()) < 0.6 * expected)
    return false;
  int single = 0;
  for (std::size_t k = 1; k < runs.size(); ++k)
    single += runs[k] >= 2 && runs[k] <= 7;
  return single >= 0.7 * double(runs.size() - 1);
}

std::vector<TCandidate> CandidateSymbols(const TDarkMap& map,
                                         const std::vector<TFinderMark>& marks) {
  std::vector<TTriple> triples;
  const std::size_t n = marks.size();
  // A corner's two partners are among the marks nearest it: on a sheet, its
  // own symbol's and those of the neighbours beside, above and across.
  constexpr std::size_t Nearest = 10;
  std::vector<std::pair<double, std::size_t>> near;
  for (std::size_t a = 0; a < n; ++a) {
    near.clear();
    for (std::size_t b = 0; b < n; ++b) {
      if (b != a && marks[b].Light == marks[a].Light)
        near.push_back({std::hypot(marks[b].X - marks[a].X, marks[b].Y - marks[a].Y), b});
    }
    const std::size_t kept = std::min(Nearest, near.size());
    std::partial_sort(near.begin(), near.begin() + std::ptrdiff_t(kept), near.end());
    for (std::size_t i = 0; i < kept; ++i) {
      for (std::size_t j = i + 1; j < kept; ++j) {
        const std::size_t b = near[i].second, c = near[j].second;
        const std::optional<double> misfit = CornerMisfit(marks[a], marks[b], marks[c]);
        if (misfit && TimingBeside(map, marks[a], marks[b], marks[c]) &&
            TimingBeside(map, marks[a], marks[c], marks[b]))
          triples.push_back({{a, b, c}, *misfit});
      }
    }
  }
  std::ranges::sort(triples, {}, &TTriple::Misfit);
  std::vector<bool> used(n, false);
  std::vector<TCandidate> candidates;
  for (const TTriple& t : triples) {
    if (used[t.Marks[0]] || used[t.Marks[1]] || used[t.Marks[2]])
      continue;
    TCandidate c;
    double module = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      used[t.Marks[k]] = true;
      c.Marks[k] = marks[t.Marks[k]];
      module = std::max(module, c.Marks[k].Module);
    }
    c.Light = c.Marks[0].Light;
    const TFinderMark &a = c.Marks[0], &b = c.Marks[1], &d = c.Marks[2];
    const double xs[4] = {a.X, b.X, d.X, b.X + d.X - a.X}, ys[4] = {a.Y, b.Y, d.Y, b.Y + d.Y - a.Y};
    // The symbol reaches 3.5 modules past its finder patterns' centres;
    // the box keeps a quiet zone round it.
    const double margin = 7 * module;
    c.Box = {*std::ranges::min_element(xs) - margin, *std::ranges::min_element(ys) - margin,
             *std::ranges::max_element(xs) + margin, *std::ranges::max_element(ys) + margin};
    candidates.push_back(c);
  }
  return candidates;
}

} // namespace

TFinderSearch SearchFinders(const TGreyPicture& picture) {
  if (picture.Width < 10 || picture.Height < 10)
    return {};
  const TDarkMap map(picture);
  TFinderSearch search;
  search.Marks = FinderMarks(map);
  search.Candidates = CandidateSymbols(map, search.Marks);
  return search;
}

namespace {

// Whether (x, y) lies within the symbol's quadrilateral made a tenth larger.
bool WithinSymbol(const TReadSymbol& s, double x, double y) {
  double cx = 0, cy = 0;
  for (std::size_t k = 0; k < 4; ++k)
    cx += s.Corners[2 * k] / 4.0, cy += s.Corners[2 * k + 1] / 4.0;
  bool anyLeft = false, anyRight = false;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t j = (k + 1) % 4;
    const double ax = cx + (s.Corners[2 * k] - cx) * 1.1,
                 ay = cy + (s.Corners[2 * k + 1] - cy) * 1.1;
    const double bx = cx + (s.Corners[2 * j] - cx) * 1.1,
                 by = cy + (s.Corners[2 * j + 1] - cy) * 1.1;
    const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    anyLeft = anyLeft || cross > 0;
    anyRight = anyRight || cross < 0;
  }
  return !(anyLeft && anyRight);
}

} // namespace

std::vector<TCandidate> Unread(const std::vector<TCandidate>& candidates,
                               const std::vector<TReadSymbol>& found) {
  std::vector<TCandidate> unread;
  for (const TCandidate& c : candidates) {
    const bool read = std::ranges::any_of(found, [&](const TReadSymbol& s) {
      return std::ranges::any_of(c.Marks,
                                 [&](const TFinderMark& m) { return WithinSymbol(s, m.X, m.Y); });
    });
    if (!read)
      unread.push_back(c);
  }
  return unread;
}

std::vector<TFinderMark> Unpaired(const std::vector<TFinderMark>& marks,
                                  const std::vector<TCandidate>& candidates,
                                  const std::vector<TReadSymbol>& found) {
  std::vector<TFinderMark> unpaired;
  for (const TFinderMark& m : marks) {
    const bool paired = std::ranges::any_of(candidates, [&](const TCandidate& c) {
      return std::ranges::any_of(c.Marks,
                                 [&](const TFinderMark& o) { return o.X == m.X && o.Y == m.Y; });
    });
    const bool read =
        std::ranges::any_of(found, [&](const TReadSymbol& s) { return WithinSymbol(s, m.X, m.Y); });
    if (!paired && !read)
      unpaired.push_back(m);
  }
  return unpaired;
}

} // namespace qrread
