#include "piece_places.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace qrread {
namespace {

struct TCentre {
  int Index = 0; // 0-based
  double X = 0, Y = 0;
  double Side = 0;
  double AcrossX = 0, AcrossY = 0; // the symbol's top edge, left to right, as a unit vector
  double DownX = 0, DownY = 0;     // its left edge, top to bottom: mirrored, the other way round
};

TCentre CentreOf(const TFoundSymbol& s) {
  const auto& c = s.Corners;
  const double side = std::max(1.0, std::hypot(c[2] - c[0], c[3] - c[1]));
  const double down = std::max(1.0, std::hypot(c[6] - c[0], c[7] - c[1]));
  return {s.SequenceIndex,
          (c[0] + c[2] + c[4] + c[6]) / 4.0,
          (c[1] + c[3] + c[5] + c[7]) / 4.0,
          side,
          (c[2] - c[0]) / side,
          (c[3] - c[1]) / side,
          (c[6] - c[0]) / down,
          (c[7] - c[1]) / down};
}

// The centres of the pieces found, by the picture they were found in.
std::map<std::string, std::vector<TCentre>>
CentresByPicture(const std::vector<std::optional<TFoundSymbol>>& pieces) {
  std::map<std::string, std::vector<TCentre>> bySource;
  for (const std::optional<TFoundSymbol>& p : pieces) {
    if (p && p->Corners != std::array<int, 8>{})
      bySource[p->Source].push_back(CentreOf(*p));
  }
  return bySource;
}

// Least squares of v = a + b * column + c * row over the centres; a tiny
// ridge keeps a direction the pieces do not span (all in one row) at 0.
std::array<double, 3> Fit(const std::vector<TCentre>& centres, int columns, bool alongX) {
  double m[3][4] = {};
  for (const TCentre& c : centres) {
    const double f[3] = {1, double(c.Index % columns), double(c.Index / columns)};
    const double v = alongX ? c.X : c.Y;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        m[i][j] += f[i] * f[j];
      m[i][3] += f[i] * v;
    }
  }
  for (int i = 0; i < 3; ++i)
    m[i][i] += 1e-6;
  for (int i = 0; i < 3; ++i) { // Gauss-Jordan: the matrix is symmetric and positive
    for (int j = 0; j < 3; ++j) {
      if (j == i)
        continue;
      const double r = m[j][i] / m[i][i];
      for (int k = 0; k < 4; ++k)
        m[j][k] -= r * m[i][k];
    }
  }
  return {m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

// Whether a step of the grid (from one column or row to the next) is one a
// sheet makes: none at all where the pieces do not tell it, else at least a
// symbol long and along the symbols' own axis (across for columns, down for
// rows), so a row of pieces is not taken for a column.
bool PlausibleStep(double dx, double dy, double axisX, double axisY, double side) {
  const double length = std::hypot(dx, dy);
  if (length < side / 4)
    return true;
  return length > side * 0.8 && dx * axisX + dy * axisY > 0.9 * length;
}

// The root mean square distance of the centres from the grid of columns;
// infinite for a grid no sheet makes.
double Misfit(const std::vector<TCentre>& centres, int columns, double side) {
  const std::array<double, 3> x = Fit(centres, columns, true), y = Fit(centres, columns, false);
  double axisX = 0, axisY = 0, downX = 0, downY = 0;
  for (const TCentre& c : centres)
    axisX += c.AcrossX, axisY += c.AcrossY, downX += c.DownX, downY += c.DownY;
  const double norm = std::max(1e-9, std::hypot(axisX, axisY));
  const double downNorm = std::max(1e-9, std::hypot(downX, downY));
  if (!PlausibleStep(x[1], y[1], axisX / norm, axisY / norm, side) ||
      !PlausibleStep(x[2], y[2], downX / downNorm, downY / downNorm, side))
    return std::numeric_limits<double>::infinity();
  double sum = 0;
  for (const TCentre& c : centres) {
    const double col = c.Index % columns, row = c.Index / columns;
    sum += std::pow(x[0] + x[1] * col + x[2] * row - c.X, 2) +
           std::pow(y[0] + y[1] * col + y[2] * row - c.Y, 2);
  }
  return std::sqrt(sum / double(centres.size()));
}

// The fewest columns whose grid puts every centre of one picture within a
// quarter of a symbol of its cell (more columns than pieces fit as well as
// all); 0 when too few pieces were found there or no grid fits.
int GridColumns(const std::vector<TCentre>& centres, int count) {
  if (centres.size() < 2)
    return 0;
  double side = 0;
  for (const TCentre& c : centres)
    side = std::max(side, c.Side);
  for (int c = 1; c <= count; ++c) {
    if (Misfit(centres, c, side) < side / 4)
      return c;
  }
  return 0;
}

// How many cells next to the piece's (across, down or diagonally) hold a
// piece found in the picture, on its grid of columns.
int Neighbours(const std::vector<TCentre>& centres, int columns, int piece) {
  const int row = (piece - 1) / columns, column = (piece - 1) % columns;
  int n = 0;
  for (const TCentre& c : centres) {
    const int dr = c.Index / columns - row, dc = c.Index % columns - column;
    n += std::abs(dr) <= 1 && std::abs(dc) <= 1 && (dr != 0 || dc != 0);
  }
  return n;
}

} // namespace

std::vector<TPiecePlace> MissingPlaces(const std::vector<std::optional<TFoundSymbol>>& pieces,
                                       const std::vector<int>& missing) {
  struct TGrid {
    std::string Source;
    const std::vector<TCentre>* Centres;
    int Columns;
  };
  const std::map<std::string, std::vector<TCentre>> bySource = CentresByPicture(pieces);
  std::vector<TGrid> grids;
  for (const auto& [source, centres] : bySource) {
    if (const int columns = GridColumns(centres, int(pieces.size())))
      grids.push_back({source, &centres, columns});
  }
  // Each piece in the picture that shows most of the pieces round it (and
  // of those, the most pieces): a picture that shows none of its neighbours
  // does not show where it lies.
  std::vector<TPiecePlace> places;
  for (const int piece : missing) {
    const TGrid* best = nullptr;
    int bestNeighbours = 0;
    for (const TGrid& g : grids) {
      const int n = Neighbours(*g.Centres, g.Columns, piece);
      if (n > bestNeighbours ||
          (n == bestNeighbours && n > 0 && g.Centres->size() > best->Centres->size()))
        best = &g, bestNeighbours = n;
    }
    if (best != nullptr)
      places.push_back(
          {piece, (piece - 1) / best->Columns + 1, (piece - 1) % best->Columns + 1, best->Source});
  }
  return places;
}

} // namespace qrread
