// A sheet of labels as a value: the page and the cells on it, all in
// millimetres from the page's top-left corner, in the order they are filled.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qrlayout {

struct TRectMm {
  double X = 0, Y = 0, Width = 0, Height = 0;
  double Right() const { return X + Width; }
  double Bottom() const { return Y + Height; }
  bool operator==(const TRectMm&) const = default;
};

enum class TCellShape { Rectangle, Ellipse };

// One label of the sheet.
struct TLabelCell {
  TRectMm Box;
  double Radius = 0; // of a rectangle's rounded corners
  TCellShape Shape = TCellShape::Rectangle;
  double Hole = 0; // the diameter of a disc's hole in its middle (CD labels)
  bool operator==(const TLabelCell&) const = default;
};

// Labels nx x ny, the first at (X0, Y0), the next ones Dx and Dy further.
struct TGrid {
  int Columns = 1, Rows = 1;
  double X0 = 0, Y0 = 0, Dx = 0, Dy = 0;
};

struct TSheetLayout {
  std::string Name;        // as the user names it: "A4-24", "Avery L7163"
  std::string Description; // what the stock is, for a listing
  double PageWidth = 0, PageHeight = 0;
  double Margin = 0; // kept clear inside every label's edge
  std::vector<TLabelCell> Cells;
  bool operator==(const TSheetLayout&) const = default;
};

// The most labels a sheet may have: the stock in use has a few hundred,
// and checking that no two overlap takes time in their square.
inline constexpr std::size_t MaxSheetLabels = 10000;

// The largest page side: 200 inches, the most a PDF page holds (and far
// past any printer's paper or roll); and the smallest, below any label stock.
inline constexpr double MaxPageMm = 5080;
inline constexpr double MinPageMm = 1;

// Adds the cells of grid, each shaped like cell (its Box's size), to layout.
void AddGrid(TSheetLayout& layout, const TLabelCell& cell, const TGrid& grid);

// Orders the cells left to right, then top to bottom (cells whose tops are
// within a tenth of a millimetre count as one row).
void SortInFillOrder(TSheetLayout& layout);

// What keeps the layout from being used, in words, or nothing: a page or a
// label without size, a page side over MaxPageMm or under MinPageMm, a
// sheet without labels or with more than MaxSheetLabels, a label off the
// page, two labels that overlap, a label whose hole leaves no ring to hold
// a symbol.
std::optional<std::string> LayoutProblem(const TSheetLayout& layout);

// A cell's box moved by (dx, dy).
TRectMm Moved(const TRectMm& box, double dx, double dy);

// The area inside a cell that its content may use: the box less the
// margin, for an ellipse the largest rectangle of the box's shape in it, and
// for a disc with a hole (a CD) the largest rectangle in the ring above the
// hole.
TRectMm Inner(const TLabelCell& cell, double margin);

} // namespace qrlayout
