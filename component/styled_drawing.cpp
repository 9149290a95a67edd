// Drawing a symbol in a style: shaped modules, shaped and coloured finder
// patterns, a light plate on a dark background and a logo in the middle.
//
// Every shape is drawn as one filled span per pixel row, the drawing every
// picture of the component (bitmaps and recorded vector pictures) takes; a
// pixel is inside when its middle is. The logo is drawn as an image, which
// vector pictures keep whole, with every alignment pattern it meets drawn
// over it in a light ring. Timing, alignment, format and
// version modules keep their square shape, as readers look for them there.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "codeword_map.h"
#include "drawing_style.h"
#include "styled_drawing.h"

namespace qr {
namespace {

// A rectangle in pixels (fractional) with a radius at each corner.
struct TRoundedBox {
  double Left, Top, Width, Height;
  double TopLeft = 0, TopRight = 0, BottomLeft = 0, BottomRight = 0;
};

// How far a corner of radius r pulls the edge in at distance dy from the
// corner's row.
double CornerInset(double r, double dy) {
  if (r <= 0 || dy >= r)
    return 0;
  const double d = r - dy;
  return r - std::sqrt(std::max(0.0, r * r - d * d));
}

// The box's extent [left, right) at height y from its top, in pixels from its left.
std::pair<double, double> SpanAt(const TRoundedBox& b, double y) {
  const double fromBottom = b.Height - y;
  const double left = std::max(CornerInset(b.TopLeft, y), CornerInset(b.BottomLeft, fromBottom));
  const double right =
      b.Width - std::max(CornerInset(b.TopRight, y), CornerInset(b.BottomRight, fromBottom));
  return {left, right};
}

using TFillSpan = std::function<void(std::int64_t left, std::int64_t right, std::int64_t y)>;

// Pixel x is in [from, to) when its middle x + 0.5 is.
std::int64_t FirstPixel(double edge) {
  return std::int64_t(std::ceil(edge - 0.5));
}

// The box, less the hole when given, row by row.
void FillBox(const TRoundedBox& b, const TRoundedBox* hole, const TFillSpan& fill) {
  const std::int64_t top = FirstPixel(b.Top), bottom = FirstPixel(b.Top + b.Height);
  for (std::int64_t y = top; y < bottom; ++y) {
    const double middle = double(y) + 0.5;
    auto [l, r] = SpanAt(b, middle - b.Top);
    const std::int64_t from = FirstPixel(b.Left + l), to = FirstPixel(b.Left + r);
    if (hole == nullptr || middle < hole->Top || middle >= hole->Top + hole->Height) {
      fill(from, to, y);
      continue;
    }
    auto [hl, hr] = SpanAt(*hole, middle - hole->Top);
    const std::int64_t holeFrom = FirstPixel(hole->Left + hl), holeTo = FirstPixel(hole->Left + hr);
    fill(from, std::min(to, holeFrom), y);
    fill(std::max(from, holeTo), to, y);
  }
}

TRoundedBox AllRound(double left, double top, double size, double radius) {
  return {left, top, size, size, radius, radius, radius, radius};
}

// One finder pattern at (x, y), its ring of 7 modules and its middle of 3.
void DrawFinder(TFinderShape shape, double x, double y, double m, const TFillSpan& fill) {
  const double ringRadius = shape == TFinderShape::Dot       ? 3.5 * m
                            : shape == TFinderShape::Rounded ? 2 * m
                                                             : 0;
  const double holeRadius = shape == TFinderShape::Dot       ? 2.5 * m
                            : shape == TFinderShape::Rounded ? 1.2 * m
                                                             : 0;
  const double middleRadius = shape == TFinderShape::Dot       ? 1.5 * m
                              : shape == TFinderShape::Rounded ? 0.8 * m
                                                               : 0;
  const TRoundedBox ring = AllRound(x, y, 7 * m, ringRadius);
  const TRoundedBox hole = AllRound(x + m, y + m, 5 * m, holeRadius);
  FillBox(ring, &hole, fill);
  FillBox(AllRound(x + 2 * m, y + 2 * m, 3 * m, middleRadius), nullptr, fill);
}

bool KeepsSquare(TModuleRole role) {
  return role == TModuleRole::Timing || role == TModuleRole::Alignment ||
         role == TModuleRole::Format || role == TModuleRole::Version;
}

// The logo over the pixels whose middles lie in its box: as an image where
// the box lies wholly in the picture, so vector pictures keep it as one;
// else the runs of it inside the picture.
void DrawLogoOn(const TClippedCanvas& clipped, const TDrawingStyle& style, int side, double m,
                double x0, double y0) {
  const TLogoBox box = LogoBoxOf(side, style.LogoArea());
  const std::int64_t left = FirstPixel(x0 + box.Left * m), top = FirstPixel(y0 + box.Top * m);
  const std::int64_t right = FirstPixel(x0 + (box.Left + box.Width) * m);
  const std::int64_t bottom = FirstPixel(y0 + (box.Top + box.Height) * m);
  if (left >= right || top >= bottom)
    return;
  TCanvas& canvas = clipped.Canvas();
  if (left >= 0 && top >= 0 && right <= clipped.Width() && bottom <= clipped.Height()) {
    canvas.DrawImage({int(left), int(top), int(right), int(bottom)}, style.Logo);
    return;
  }
  const auto clamped = [](std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2,
                                        std::numeric_limits<int>::max() / 2));
  };
  const TColor saved = canvas.BrushColor;
  ForEachImageRun({clamped(left), clamped(top), clamped(right), clamped(bottom)}, *style.Logo,
                  {0, 0, clamped(clipped.Width()), clamped(clipped.Height())},
                  [&](const TRect& run, TColor colour) {
                    canvas.BrushColor = colour;
                    canvas.FillRect(run);
                  });
  canvas.BrushColor = saved;
}

} // namespace

void DrawStyledModules(const TClippedCanvas& clipped, const TModuleSource& modules,
                       const TSheetLayout& layout, TPoint64 cell, const TModulePaint& paint) {
  const TDrawingStyle& style = *paint.Style;
  const double m = double(layout.Pxmag);
  const int n = modules.Side();
  const TPoint64 corner = ModulesCorner(layout, cell);
  const double x0 = double(corner.X);
  const double y0 = double(corner.Y);
  const TCodewordMap map(modules.Version());
  const TModuleBox cleared = ClearedModulesOf(n, style.LogoArea());
  TCanvas& canvas = clipped.Canvas();
  const TColor saved = canvas.BrushColor;
  const TFillSpan fill = [&](std::int64_t left, std::int64_t right, std::int64_t y) {
    if (left < right)
      clipped.Fill(left, y, right, y + 1);
  };
  // Past the symbol's edge is the light quiet zone; the matrix itself is
  // read only inside it.
  const auto dark = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < n && y < n && modules.IsDark(y, x) && !cleared.Contains(x, y);
  };

  if (IsDarkColour(paint.BackColor)) {
    canvas.BrushColor = PlateColour;
    FillBox(AllRound(x0 - 4 * m, y0 - 4 * m, (n + 8) * m, 2 * m), nullptr, fill);
  }
  canvas.BrushColor = style.FinderColor.value_or(paint.SymbolColor);
  for (const auto& [fx, fy] : {std::pair{0, 0}, {n - 7, 0}, {0, n - 7}})
    DrawFinder(style.FinderShape, x0 + fx * m, y0 + fy * m, m, fill);

  canvas.BrushColor = paint.SymbolColor;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const TModuleRole role = map.Role(x, y);
      if (role == TModuleRole::Finder || !dark(x, y))
        continue;
      const double left = x0 + x * m, top = y0 + y * m;
      if (KeepsSquare(role) || style.ModuleShape == TModuleShape::Square) {
        FillBox({left, top, m, m}, nullptr, fill);
      } else if (style.ModuleShape == TModuleShape::Dot) {
        const double d = DotDiameter * m;
        FillBox(AllRound(left + (m - d) / 2, top + (m - d) / 2, d, d / 2), nullptr, fill);
      } else {
        // A corner is round where neither module beside it along the edges is dark.
        const auto round = [&](int dx, int dy) {
          return !dark(x + dx, y) && !dark(x, y + dy) ? m / 2 : 0;
        };
        FillBox({left, top, m, m, round(-1, -1), round(1, -1), round(-1, 1), round(1, 1)}, nullptr,
                fill);
      }
    }
  }

  if (style.HasLogo()) {
    DrawLogoOn(clipped, style, n, m, x0, y0);
    // Each alignment pattern the logo meets, whole over it in its light ring.
    for (const TModuleBox& ring : KeptAlignmentOf(map, cleared)) {
      canvas.BrushColor = LightColourOn(paint.BackColor);
      const int left = std::max(ring.Left, cleared.Left),
                right = std::min(ring.Right, cleared.Right);
      const int top = std::max(ring.Top, cleared.Top),
                bottom = std::min(ring.Bottom, cleared.Bottom);
      FillBox({x0 + left * m, y0 + top * m, (right - left) * m, (bottom - top) * m}, nullptr, fill);
      canvas.BrushColor = paint.SymbolColor;
      for (int y = ring.Top; y < ring.Bottom; ++y)
        for (int x = ring.Left; x < ring.Right; ++x)
          if (map.Role(x, y) == TModuleRole::Alignment && modules.IsDark(y, x))
            FillBox({x0 + x * m, y0 + y * m, m, m}, nullptr, fill);
    }
  }
  canvas.BrushColor = saved;
}

} // namespace qr
