#include "label_fit.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "lengths.h"

namespace qrlayout {
namespace {

std::string Mm(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f mm", value);
  return text;
}

// "29" for a square symbol, "47 x 11" for a rectangle.
std::string Modules(const TLabelRequest& r) {
  const int high = r.ModulesHigh > 0 ? r.ModulesHigh : r.Modules;
  return high == r.Modules ? std::to_string(r.Modules)
                           : std::to_string(r.Modules) + " x " + std::to_string(high);
}

double LineHeightMm(double sizePt) {
  return LineHeightEm * sizePt * MmPerPoint;
}

// The captions wrapped at one size, with the widest line.
struct TWrapped {
  std::vector<std::u32string> Above, Below;
  double Widest = 0;
  std::size_t Count() const { return Above.size() + Below.size(); }
  double HeightMm(double sizePt) const { return double(Count()) * LineHeightMm(sizePt); }
};

TWrapped Wrap(const TLabelRequest& r, double widthMm, double sizePt, const TAdvance& advance) {
  TWrapped w{WrapCaption(r.Above, widthMm, sizePt, advance),
             WrapCaption(r.Below, widthMm, sizePt, advance), 0};
  for (const auto* lines : {&w.Above, &w.Below}) {
    for (const std::u32string& line : *lines)
      w.Widest = std::max(w.Widest, LineWidthMm(line, sizePt, advance));
  }
  return w;
}

int High(const TLabelRequest& r) {
  return r.ModulesHigh > 0 ? r.ModulesHigh : r.Modules;
}

// The symbol's module with the caption of height captionMm below it (or
// width captionMm beside it); 0 when a fixed module does not fit.
double SymbolModule(const TRectMm& inner, const TLabelRequest& r, double captionMm) {
  const bool below = r.Side == TCaptionSide::Below;
  const double width = inner.Width - (below ? 0 : captionMm);
  const double height = inner.Height - (below ? captionMm : 0);
  const double largest = std::min(width / r.Modules, height / High(r));
  if (r.ModuleMm > 0)
    return r.ModuleMm <= largest + 1e-9 ? r.ModuleMm : 0;
  return std::max(largest, 0.0);
}

// The caption's room in the direction it grows, and the width it wraps to.
struct TCaptionRoom {
  double WrapWidth = 0;
  double MaxHeight = 0;
};

TCaptionRoom Room(const TRectMm& inner, const TLabelRequest& r) {
  if (r.Side == TCaptionSide::Below) {
    const double fixed = r.ModuleMm * High(r);
    return {inner.Width, r.ModuleMm > 0 ? inner.Height - fixed : inner.Height / 2};
  }
  const double width = r.ModuleMm > 0
                           ? r.ModuleMm * r.Modules
                           : std::min(inner.Height * r.Modules / High(r), inner.Width / 2);
  return {inner.Width - width, inner.Height};
}

// The symbol is width x height millimetres with its quiet zone.
void PlaceBelow(const TRectMm& inner, const TWrapped& w, double sizePt, double width, double height,
                const TAdvance& advance, TLabelFit& fit) {
  const double line = LineHeightMm(sizePt);
  const double group = height + w.HeightMm(sizePt);
  double top = inner.Y + (inner.Height - group) / 2;
  auto place = [&](const std::vector<std::u32string>& lines) {
    for (const std::u32string& text : lines) {
      const double lineWidth = LineWidthMm(text, sizePt, advance);
      fit.Lines.push_back(
          {text, inner.X + (inner.Width - lineWidth) / 2, top + BaselineEm * sizePt * MmPerPoint});
      top += line;
    }
  };
  place(w.Above);
  fit.Symbol = {inner.X + (inner.Width - width) / 2, top, width, height};
  top += height;
  place(w.Below);
}

void PlaceBeside(const TRectMm& inner, const TWrapped& w, double sizePt, double width,
                 double height, TLabelFit& fit) {
  const double line = LineHeightMm(sizePt);
  const double group = width + w.Widest;
  const double left = inner.X + (inner.Width - group) / 2;
  fit.Symbol = {left, inner.Y + (inner.Height - height) / 2, width, height};
  double top = inner.Y + (inner.Height - w.HeightMm(sizePt)) / 2;
  for (const auto* lines : {&w.Above, &w.Below}) {
    for (const std::u32string& text : *lines) {
      fit.Lines.push_back({text, left + width, top + BaselineEm * sizePt * MmPerPoint});
      top += line;
    }
  }
}

} // namespace

namespace {

// The label laid out with the captions as wrapped (none when not captioned):
// the symbol takes what they leave. Nothing placed when a fixed module does
// not fit.
TLabelFit Placed(const TRectMm& inner, const TLabelRequest& r, const TWrapped& w, double sizePt,
                 bool captioned, const TAdvance& advance) {
  TLabelFit fit;
  const TWrapped none;
  const TWrapped& shown = captioned ? w : none;
  const bool below = r.Side == TCaptionSide::Below;
  const double captionMm = !captioned ? 0 : below ? w.HeightMm(sizePt) : w.Widest;
  const double module = SymbolModule(inner, r, captionMm);
  if (module <= 0)
    return fit;
  fit.ModuleMm = module;
  fit.CaptionPt = captioned ? sizePt : 0;
  const double width = module * r.Modules, height = module * High(r);
  if (below)
    PlaceBelow(inner, shown, sizePt, width, height, advance, fit);
  else
    PlaceBeside(inner, shown, sizePt, width, height, fit);
  return fit;
}

bool HasCaption(const TLabelRequest& r) {
  return !r.Above.empty() || !r.Below.empty();
}

// The captions at the largest size from the one asked for down to the
// smallest that fits the room they may take; nothing when none does.
std::optional<std::pair<TWrapped, double>>
CaptionIn(const TLabelRequest& r, const TCaptionRoom& room, const TAdvance& advance) {
  if (room.WrapWidth <= 0 || room.MaxHeight <= 0)
    return std::nullopt;
  for (double size = r.SizePt; size >= MinCaptionPt - 1e-9; size -= CaptionStepPt) {
    TWrapped wrapped = Wrap(r, room.WrapWidth, size, advance);
    if (wrapped.Widest <= room.WrapWidth + 1e-9 && wrapped.HeightMm(size) <= room.MaxHeight + 1e-9)
      return std::pair(std::move(wrapped), size);
  }
  return std::nullopt;
}

// The label as a caption of at most half its room leaves it.
TLabelFit FitHalf(const TRectMm& inner, const TLabelRequest& r, const TAdvance& advance) {
  const bool hasCaption = HasCaption(r);
  std::optional<std::pair<TWrapped, double>> caption;
  if (hasCaption)
    caption = CaptionIn(r, Room(inner, r), advance);
  const bool fits = !hasCaption || caption.has_value();
  TLabelFit fit = caption ? Placed(inner, r, caption->first, caption->second, true, advance)
                          : Placed(inner, r, {}, r.SizePt, false, advance);
  if (!fits && fit.SymbolPlaced())
    fit.Problem = "the caption does not fit the label even at " +
                  std::to_string(int(MinCaptionPt)) + " pt; the label has its symbol alone";
  if (!fit.SymbolPlaced())
    fit.Problem =
        "a symbol of " + Modules(r) + " modules (quiet zone included) at " + Mm(r.ModuleMm) +
        " is " +
        (High(r) == r.Modules ? Mm(r.ModuleMm * r.Modules) + " wide"
                              : Mm(r.ModuleMm * r.Modules) + " x " + Mm(r.ModuleMm * High(r))) +
        ", more than the label's " + Mm(inner.Width) + " x " + Mm(inner.Height) +
        " inside its margins" + (fits && hasCaption ? " beside its caption" : "");
  return fit;
}

// A symbol whose modules would be under the floor: the caption gives way,
// smaller down to its smallest size, then on the other side; else the
// symbol alone, else nothing.
TLabelFit FitAboveFloor(const TRectMm& inner, const TLabelRequest& r, const TAdvance& advance) {
  const double leastWidth = r.MinModuleMm * r.Modules, leastHeight = r.MinModuleMm * High(r);
  if (HasCaption(r)) {
    const TCaptionSide other =
        r.Side == TCaptionSide::Below ? TCaptionSide::Beside : TCaptionSide::Below;
    for (const TCaptionSide side : {r.Side, other}) {
      TLabelRequest turned = r;
      turned.Side = side;
      const bool below = side == TCaptionSide::Below;
      const bool symbolFits =
          below ? leastWidth <= inner.Width + 1e-9 : leastHeight <= inner.Height + 1e-9;
      const TCaptionRoom room = below ? TCaptionRoom{inner.Width, inner.Height - leastHeight}
                                      : TCaptionRoom{inner.Width - leastWidth, inner.Height};
      if (!symbolFits)
        continue;
      if (const auto caption = CaptionIn(turned, room, advance))
        return Placed(inner, turned, caption->first, caption->second, true, advance);
    }
  }
  const double alone = std::min(inner.Width / r.Modules, inner.Height / High(r));
  if (alone >= r.MinModuleMm - 1e-9) {
    TLabelFit fit = Placed(inner, r, {}, r.SizePt, false, advance);
    fit.Problem = "the caption does not fit beside a symbol of " + Mm(r.MinModuleMm) +
                  " modules (--min-module-mm); the label has its symbol alone";
    return fit;
  }
  TLabelFit fit;
  fit.Problem = "the symbol's modules would be " + Mm(alone) + " (" + Modules(r) +
                " modules with the quiet zone in the label's " + Mm(inner.Width) + " x " +
                Mm(inner.Height) + " inside its margins), under the " + Mm(r.MinModuleMm) +
                " that prints readably (--min-module-mm): the label is not made";
  return fit;
}

} // namespace

TLabelFit FitLabel(const TRectMm& inner, const TLabelRequest& asked, const TAdvance& advance) {
  // Whatever floor is asked for, no module is smaller than any printer makes.
  TLabelRequest r = asked;
  r.MinModuleMm = std::max(r.MinModuleMm, MinModuleMm);
  TLabelFit fit = FitHalf(inner, r, advance);
  if (r.ModuleMm > 0 || r.MinModuleMm <= 0 || !fit.SymbolPlaced() ||
      fit.ModuleMm >= r.MinModuleMm - 1e-9)
    return fit;
  return FitAboveFloor(inner, r, advance);
}

} // namespace qrlayout
