/*
 * Finds the smallest PNG colour type for a picture and packs its rows in that type. ChoosePngForm
 * collects the distinct colours in a TColourSet and notes whether the pixels are opaque, then
 * fills in a TPngForm; RowBytes and PackRow work from its type, depth and palette, so the form has
 * to be chosen before a row is packed.
 */
#include "png_form.h"

#include <algorithm>
#include <optional>

namespace qr {

namespace {

constexpr std::size_t MaxPaletteColours = 256;
constexpr TArgb OpaqueBlack = OpaqueArgb;
constexpr TArgb OpaqueWhite = OpaqueArgb | 0xFFFFFF;

bool IsOpaque(TArgb c) {
  return (c & OpaqueArgb) == OpaqueArgb;
}

int PaletteBitDepth(std::size_t colours) {
  return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// The distinct colours met so far, up to one more than a palette holds.
class TColourSet {
public:
  // False once there are more colours than a palette holds.
  bool Add(TArgb c) {
    if (c == FLast)
      return true;
    FLast = c;
    // The search is linear, but the list stays short: the 257th colour is still stored and makes
    // the result false, after which ChoosePngForm adds no more.
    if (std::ranges::find(FColours, c) == FColours.end())
      FColours.push_back(c);
    return FColours.size() <= MaxPaletteColours;
  }
  const std::vector<TArgb>& Colours() const { return FColours; }

private:
  std::vector<TArgb> FColours;
  std::optional<TArgb> FLast; // runs of one colour are looked up once
};

} // namespace

std::size_t TPngForm::RowBytes(int width) const {
  const std::size_t w = std::size_t(width);
  switch (Type) {
  case TPngColourType::Grey:
  case TPngColourType::Palette:
    // Rounds up to whole bytes: 10 pixels at 2 bits are 20 bits, so (20 + 7) / 8 = 3 bytes.
    return (w * std::size_t(BitDepth) + 7) / 8;
  case TPngColourType::Rgb:
    return w * 3;
  default:
    return w * 4;
  }
}

void TPngForm::PackRow(const TArgb* pixels, int width, std::uint8_t* out) const {
  if (Type == TPngColourType::Rgb || Type == TPngColourType::Rgba) {
    const bool alpha = Type == TPngColourType::Rgba;
    for (int x = 0; x < width; ++x) {
      const TArgb c = pixels[x];
      *out++ = std::uint8_t(c >> 16);
      *out++ = std::uint8_t(c >> 8);
      *out++ = std::uint8_t(c);
      if (alpha)
        *out++ = std::uint8_t(c >> 24);
    }
    return;
  }
  // Pixels are packed from the highest bits of each byte down.
  std::fill_n(out, RowBytes(width), std::uint8_t(0));
  // Needs a width of at least 1. ValueOf runs again only where the colour changes, which spares a
  // palette search for each pixel of a run.
  TArgb last = pixels[0];
  std::uint8_t value = ValueOf(last);
  // At 2 bits the shifts run 6, 4, 2, 0 and start again at 6 in the next byte.
  int shift = 8 - BitDepth;
  for (int x = 0; x < width; ++x) {
    if (pixels[x] != last) {
      last = pixels[x];
      value = ValueOf(last);
    }
    *out |= std::uint8_t(value << shift);
    shift -= BitDepth;
    if (shift < 0) {
      shift = 8 - BitDepth;
      ++out;
    }
  }
}

std::uint8_t TPngForm::ValueOf(TArgb c) const {
  if (Type == TPngColourType::Grey)
    return c == OpaqueWhite ? 1 : 0;
  return std::uint8_t(std::ranges::find(Palette, c) - Palette.begin());
}

TPngForm ChoosePngForm(int width, int height, const TArgbRows& rows) {
  std::vector<TArgb> row(std::size_t(std::max(width, 0)));
  std::vector<TArgb> previous(row.size());
  TColourSet colours;
  bool fewColours = true;
  bool opaque = true;
  // Stops early only when there are too many colours and some pixel is not opaque, since later
  // rows could not change the choice of Rgba.
  for (int y = 0; y < height && (fewColours || opaque); ++y) {
    rows(y, row.data());
    if (y > 0 && row == previous)
      continue; // the colours of a repeated row are counted
    row.swap(previous);
    for (TArgb c : previous) {
      opaque = opaque && IsOpaque(c);
      fewColours = fewColours && colours.Add(c);
    }
  }
  TPngForm form;
  if (!fewColours) {
    form.Type = opaque ? TPngColourType::Rgb : TPngColourType::Rgba;
    return form;
  }
  const auto& found = colours.Colours();
  if (std::ranges::all_of(found, [](TArgb c) { return c == OpaqueBlack || c == OpaqueWhite; })) {
    form.Type = TPngColourType::Grey;
    form.BitDepth = 1;
    return form;
  }
  form.Type = TPngColourType::Palette;
  form.BitDepth = PaletteBitDepth(found.size());
  form.Palette = found;
  return form;
}

} // namespace qr
