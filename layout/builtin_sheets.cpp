#include "builtin_sheets.h"

#include <array>
#include <cctype>
#include <string>

#include "paper_sizes.h"

namespace qrlayout {
namespace {

// Generic label sizes of the common A4 stock; the grid is centred on the
// page, so the sheet follows from the size and the gaps alone.
struct TBuiltin {
  int Columns, Rows;
  double Width, Height; // of a label
  double GapX, GapY;
};

constexpr std::array<TBuiltin, 6> Builtins = {{
    {2, 6, 99.0, 45.0, 3.0, 0.0},
    {3, 6, 63.5, 46.6, 2.5, 0.0},
    {3, 7, 63.5, 38.1, 2.5, 0.0},
    {3, 8, 70.0, 37.0, 0.0, 0.0},
    {4, 11, 48.5, 25.4, 0.0, 0.0},
    {5, 13, 38.1, 21.2, 2.5, 0.0},
}};

// Corners rounded a little where labels stand apart, as die-cut labels are.
constexpr double CornerRadius = 2.0;
// Kept clear inside each label: printers place a page to about a millimetre.
constexpr double InnerMargin = 1.5;

TSheetLayout Make(const TBuiltin& b) {
  const TPaperSize a4 = *PaperSize("A4");
  TSheetLayout sheet;
  sheet.Name = "A4-" + std::to_string(b.Columns * b.Rows);
  sheet.Description =
      "A4, " + std::to_string(b.Columns) + " x " + std::to_string(b.Rows) + " labels (built in)";
  sheet.PageWidth = a4.Width;
  sheet.PageHeight = a4.Height;
  sheet.Margin = InnerMargin;
  const double usedX = b.Columns * b.Width + (b.Columns - 1) * b.GapX;
  const double usedY = b.Rows * b.Height + (b.Rows - 1) * b.GapY;
  const TLabelCell cell{
      {0, 0, b.Width, b.Height}, b.GapX > 0 ? CornerRadius : 0, TCellShape::Rectangle};
  AddGrid(sheet, cell,
          {b.Columns, b.Rows, (a4.Width - usedX) / 2, (a4.Height - usedY) / 2, b.Width + b.GapX,
           b.Height + b.GapY});
  return sheet;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

} // namespace

std::vector<TSheetLayout> BuiltinSheets() {
  std::vector<TSheetLayout> sheets;
  for (const TBuiltin& b : Builtins)
    sheets.push_back(Make(b));
  return sheets;
}

std::optional<TSheetLayout> BuiltinSheet(std::string_view name) {
  for (TSheetLayout& sheet : BuiltinSheets()) {
    if (SameName(sheet.Name, name))
      return sheet;
  }
  return std::nullopt;
}

} // namespace qrlayout
