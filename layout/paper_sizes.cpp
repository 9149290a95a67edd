#include "paper_sizes.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "lengths.h"

namespace qrlayout {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// An ISO 216 size: A0 is one square metre with sides in the ratio 1:sqrt(2),
// B0 one metre on its short side; each next size halves the long side, and
// the standard rounds every side down to whole millimetres.
std::optional<TPaperSize> IsoSize(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 ||
      (name[0] != 'A' && name[0] != 'a' && name[0] != 'B' && name[0] != 'b'))
    return std::nullopt;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9')
      return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > 10)
    return std::nullopt;
  const bool a = name[0] == 'A' || name[0] == 'a';
  // Long sides before rounding: A0 2^(1/4) m, B0 2^(1/2) m.
  double longSide = a ? 1000 * std::pow(2.0, 0.25) : 1000 * std::sqrt(2.0);
  double shortSide = longSide / std::sqrt(2.0);
  for (int i = 0; i < n; ++i) {
    const double halved = longSide / 2;
    longSide = shortSide;
    shortSide = halved;
  }
  return TPaperSize{std::floor(shortSide + 0.2), std::floor(longSide + 0.2)};
}

struct TNamedSize {
  std::string_view Name;
  double WidthInches, HeightInches;
};
constexpr std::array<TNamedSize, 4> UsSizes = {{
    {"US-Letter", 8.5, 11},
    {"Letter", 8.5, 11},
    {"US-Legal", 8.5, 14},
    {"Legal", 8.5, 14},
}};

} // namespace

std::optional<TPaperSize> PaperSize(std::string_view name) {
  if (std::optional<TPaperSize> iso = IsoSize(name))
    return iso;
  for (const TNamedSize& size : UsSizes) {
    if (SameName(size.Name, name))
      return TPaperSize{size.WidthInches * MmPerInch, size.HeightInches * MmPerInch};
  }
  return std::nullopt;
}

std::string PaperSizeNames() {
  return "A0..A10, B0..B10, Letter, Legal";
}

} // namespace qrlayout
