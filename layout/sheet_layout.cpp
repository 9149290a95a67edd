#include "sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qrlayout {
namespace {

// Rounding in template lengths (inches and points turned into millimetres)
// must not make touching labels overlap or a label at the edge fall off.
constexpr double Slack = 0.05;

std::string Mm(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A length that may be far too large or too small for Mm's fixed decimals.
std::string Large(double value) {
  if (value < 1e6 && value >= 0.01)
    return Mm(value);
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Where(std::size_t index) {
  return "label " + std::to_string(index + 1);
}

bool Overlap(const TRectMm& a, const TRectMm& b) {
  return a.X + Slack < b.Right() && b.X + Slack < a.Right() && a.Y + Slack < b.Bottom() &&
         b.Y + Slack < a.Bottom();
}

} // namespace

void AddGrid(TSheetLayout& layout, const TLabelCell& cell, const TGrid& grid) {
  for (int row = 0; row < grid.Rows; ++row) {
    for (int column = 0; column < grid.Columns; ++column) {
      TLabelCell placed = cell;
      placed.Box.X = grid.X0 + column * grid.Dx;
      placed.Box.Y = grid.Y0 + row * grid.Dy;
      layout.Cells.push_back(placed);
    }
  }
}

void SortInFillOrder(TSheetLayout& layout) {
  std::ranges::stable_sort(layout.Cells, [](const TLabelCell& a, const TLabelCell& b) {
    if (std::abs(a.Box.Y - b.Box.Y) > 0.1)
      return a.Box.Y < b.Box.Y;
    return a.Box.X < b.Box.X;
  });
}

std::optional<std::string> LayoutProblem(const TSheetLayout& layout) {
  if (!(layout.PageWidth > 0 && layout.PageHeight > 0))
    return "the page has no size";
  // Checked before any drawing: a page too large or too small for the
  // drawing's numbers would fail there with the drawing library's words.
  if (!(layout.PageWidth <= MaxPageMm && layout.PageHeight <= MaxPageMm))
    return "the page of " + Large(layout.PageWidth) + " x " + Large(layout.PageHeight) +
           " mm is larger than " + Mm(MaxPageMm) +
           " mm (200 inches) a side, the most a PDF page holds";
  if (layout.PageWidth < MinPageMm || layout.PageHeight < MinPageMm)
    return "the page of " + Large(layout.PageWidth) + " x " + Large(layout.PageHeight) +
           " mm is smaller than " + Mm(MinPageMm) + " mm a side";
  if (layout.Cells.empty())
    return "the sheet has no labels";
  if (layout.Cells.size() > MaxSheetLabels)
    return "the sheet has " + std::to_string(layout.Cells.size()) + " labels, more than " +
           std::to_string(MaxSheetLabels);
  for (std::size_t i = 0; i < layout.Cells.size(); ++i) {
    const TRectMm& box = layout.Cells[i].Box;
    if (!(box.Width > 0 && box.Height > 0))
      return Where(i) + " has no size";
    if (box.X < -Slack || box.Y < -Slack || box.Right() > layout.PageWidth + Slack ||
        box.Bottom() > layout.PageHeight + Slack) {
      return Where(i) + " (" + Mm(box.X) + "," + Mm(box.Y) + " mm, " + Mm(box.Width) + " x " +
             Mm(box.Height) + " mm) does not fit the " + Mm(layout.PageWidth) + " x " +
             Mm(layout.PageHeight) + " mm page";
    }
    if (2 * layout.Margin >= std::min(box.Width, box.Height))
      return "the margin of " + Mm(layout.Margin) + " mm leaves nothing of " + Where(i);
    const TRectMm inner = Inner(layout.Cells[i], layout.Margin);
    if (!(inner.Width > 0 && inner.Height > 0))
      return Where(i) + " has a hole that leaves no room for its symbol";
  }
  // Every pair: a sheet holds a few hundred labels at most.
  for (std::size_t i = 0; i < layout.Cells.size(); ++i) {
    for (std::size_t j = i + 1; j < layout.Cells.size(); ++j) {
      if (Overlap(layout.Cells[i].Box, layout.Cells[j].Box))
        return Where(i) + " and " + Where(j) + " overlap";
    }
  }
  return std::nullopt;
}

TRectMm Moved(const TRectMm& box, double dx, double dy) {
  return {box.X + dx, box.Y + dy, box.Width, box.Height};
}

TRectMm Inner(const TLabelCell& cell, double margin) {
  TRectMm inner{cell.Box.X + margin, cell.Box.Y + margin, cell.Box.Width - 2 * margin,
                cell.Box.Height - 2 * margin};
  if (cell.Hole > 0) {
    // A disc with a hole (a CD): the rectangle of the largest area in the
    // ring above the hole, its top corners on the disc's edge.
    const double outer = std::min(cell.Box.Width, cell.Box.Height) / 2 - margin;
    const double hole = cell.Hole / 2 + margin;
    double bestWidth = 0, bestHeight = 0;
    constexpr int Steps = 400;
    for (int i = 1; i < Steps; ++i) {
      const double h = (outer - hole) * i / Steps;
      const double reach = outer * outer - (hole + h) * (hole + h);
      const double w = reach > 0 ? 2 * std::sqrt(reach) : 0;
      if (w * h > bestWidth * bestHeight)
        bestWidth = w, bestHeight = h;
    }
    const double cx = cell.Box.X + cell.Box.Width / 2, cy = cell.Box.Y + cell.Box.Height / 2;
    return {cx - bestWidth / 2, cy - hole - bestHeight, bestWidth, bestHeight};
  }
  if (cell.Shape == TCellShape::Ellipse) {
    // The corners of a rectangle w/sqrt(2) x h/sqrt(2) lie on the ellipse.
    const double w = inner.Width / std::sqrt(2.0), h = inner.Height / std::sqrt(2.0);
    inner = {inner.X + (inner.Width - w) / 2, inner.Y + (inner.Height - h) / 2, w, h};
  }
  return inner;
}

} // namespace qrlayout
