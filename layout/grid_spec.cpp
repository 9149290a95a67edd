/*
 * Turns one line of text into a sheet of equal labels. Read splits the text into words and parses
 * them into a TGridWords, the paper and the counts first and then pairs of keyword and value;
 * GridSheet works out the label size, lays the grid and has LayoutProblem judge the result. Text
 * that cannot be used ends in Refuse, which throws, so the code after a check can rely on the
 * values it tested.
 */
#include "grid_spec.h"

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lengths.h"
#include "paper_sizes.h"

namespace qrlayout {
namespace {

[[noreturn]] void Refuse(const std::string& why) {
  throw std::invalid_argument("the grid " + why);
}

// Words part at any run of white space, so a pair must be written without a space: "8.5, 13" would
// come out as two words.
std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// "X,Y" as two lengths, neither below zero.
std::pair<double, double> Pair(const std::string& keyword, const std::string& text) {
  const auto comma = text.find(',');
  const std::optional<double> a =
      comma == std::string::npos ? std::nullopt : Decimal(text.substr(0, comma));
  const std::optional<double> b =
      comma == std::string::npos ? std::nullopt : Decimal(text.substr(comma + 1));
  if (!a || !b || *a < 0 || *b < 0)
    Refuse("'" + keyword + "' needs two lengths in millimetres as X,Y, not '" + text + "'");
  return {*a, *b};
}

double One(const std::string& keyword, const std::string& text) {
  const std::optional<double> value = Decimal(text);
  if (!value || *value < 0)
    Refuse("'" + keyword + "' needs a length in millimetres, not '" + text + "'");
  return *value;
}

// A known name wins before the word is split at its first x. Unlike the lengths of the settings, a
// page side of zero is refused.
TPaperSize Paper(const std::string& word) {
  if (const std::optional<TPaperSize> named = PaperSize(word))
    return *named;
  const auto x = word.find('x');
  const std::optional<double> w =
      x == std::string::npos ? std::nullopt : Decimal(word.substr(0, x));
  const std::optional<double> h =
      x == std::string::npos ? std::nullopt : Decimal(word.substr(x + 1));
  if (!w || !h || *w <= 0 || *h <= 0)
    Refuse("starts with the paper, " + PaperSizeNames() + " or WxH in millimetres, not '" + word +
           "'");
  return {*w, *h};
}

// std::stoi stops quietly at the first character that is no digit, so end must reach the end of
// each part: "3x8b" reads 8 with end 1 where 2 is needed, and rows becomes 0. Missing digits and
// overflow throw, and they too end as zeros, so the one range check below refuses every bad form.
std::pair<int, int> Counts(const std::string& word) {
  const auto x = word.find('x');
  int columns = 0, rows = 0;
  std::size_t end = 0;
  try {
    columns = x == std::string::npos ? 0 : std::stoi(word.substr(0, x), &end);
    if (end != x)
      columns = 0;
    rows = x == std::string::npos ? 0 : std::stoi(word.substr(x + 1), &end);
    if (end != word.size() - x - 1)
      rows = 0;
  } catch (const std::exception&) {
    columns = rows = 0;
  }
  if (columns < 1 || rows < 1 || columns > 100 || rows > 100)
    Refuse("needs its labels as COLUMNSxROWS (1 to 100 each) after the paper, not '" + word + "'");
  return {columns, rows};
}

// Size stays empty unless it is given, which tells GridSheet to derive it; the other defaults
// stand for settings left out.
struct TGridWords {
  TPaperSize Paper;
  int Columns = 1, Rows = 1;
  std::pair<double, double> Margins{0, 0}, Gap{0, 0};
  std::optional<std::pair<double, double>> Size;
  double Round = 0, Padding = 0;
};

TGridWords Read(std::string_view text) {
  const std::vector<std::string> words = Words(text);
  if (words.size() < 2)
    Refuse("needs the paper and COLUMNSxROWS, as in \"A4 3x8 margins 8.5,13 gap 2.5,0\"");
  TGridWords g;
  g.Paper = Paper(words[0]);
  std::tie(g.Columns, g.Rows) = Counts(words[1]);
  // Settings may come in any order, and a repeated one replaces the earlier value.
  for (std::size_t i = 2; i < words.size(); i += 2) {
    const std::string& key = words[i];
    if (i + 1 >= words.size())
      Refuse("'" + key + "' needs a value after it");
    const std::string& value = words[i + 1];
    if (key == "margins" || key == "margin")
      g.Margins = Pair(key, value);
    else if (key == "gap")
      g.Gap = Pair(key, value);
    else if (key == "size")
      g.Size = Pair(key, value);
    else if (key == "round")
      g.Round = One(key, value);
    else if (key == "padding")
      g.Padding = One(key, value);
    else
      Refuse("has no setting '" + key + "' (margins, gap, size, round, padding)");
  }
  return g;
}

// A stream writes 210 as "210", where std::to_string would give "210.000000".
std::string Mm(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

} // namespace

TSheetLayout GridSheet(std::string_view text) {
  const TGridWords g = Read(text);
  const auto [left, top] = g.Margins;
  const auto [gapX, gapY] = g.Gap;
  // Without a size the labels share the page between equal margins.
  const double width =
      g.Size ? g.Size->first : (g.Paper.Width - 2 * left - (g.Columns - 1) * gapX) / g.Columns;
  const double height =
      g.Size ? g.Size->second : (g.Paper.Height - 2 * top - (g.Rows - 1) * gapY) / g.Rows;
  // Wide margins or gaps can make a derived size negative, and Pair lets a given size be zero, so
  // both are caught here before any label is laid.
  if (width <= 0 || height <= 0) {
    Refuse("'" + std::string(text) + "' leaves no room for its labels on the " + Mm(g.Paper.Width) +
           " x " + Mm(g.Paper.Height) + " mm page");
  }
  TSheetLayout sheet;
  sheet.Name = std::string(text);
  sheet.Description = "grid";
  sheet.PageWidth = g.Paper.Width;
  sheet.PageHeight = g.Paper.Height;
  sheet.Margin = g.Padding;
  // The last two values are the step from one label's corner to the next. For "100x50 2x1 margins
  // 5,5 gap 10,0" the width is (100 - 10 - 10) / 2 = 40 and the step 50, so labels start at 5 and
  // 55 and the last ends at 95.
  AddGrid(sheet, {{0, 0, width, height}, g.Round, TCellShape::Rectangle},
          {g.Columns, g.Rows, left, top, width + gapX, height + gapY});
  // A given size is not fitted to the page above, so the finished sheet has to be checked.
  if (const std::optional<std::string> problem = LayoutProblem(sheet))
    Refuse("'" + std::string(text) + "' does not fit: " + *problem);
  return sheet;
}

} // namespace qrlayout
