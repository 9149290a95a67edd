#include "label_fit.h"

#include <algorithm>
#include <cstdio>

#include "lengths.h"

namespace qrlayout {
namespace {

std::string Mm(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f mm", value);
  return text;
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

// The symbol's side with the caption of height captionMm below it (or
// width captionMm beside it); 0 when a fixed module does not fit.
double SymbolSide(const TRectMm& inner, const TLabelRequest& r, double captionMm) {
  const bool below = r.Side == TCaptionSide::Below;
  const double width = inner.Width - (below ? 0 : captionMm);
  const double height = inner.Height - (below ? captionMm : 0);
  const double room = std::min(width, height);
  if (r.ModuleMm > 0)
    return r.ModuleMm * r.Modules <= room + 1e-9 ? r.ModuleMm * r.Modules : 0;
  return std::max(room, 0.0);
}

// The caption's room in the direction it grows, and the width it wraps to.
struct TCaptionRoom {
  double WrapWidth = 0;
  double MaxHeight = 0;
};

TCaptionRoom Room(const TRectMm& inner, const TLabelRequest& r) {
  if (r.Side == TCaptionSide::Below) {
    const double fixed = r.ModuleMm * r.Modules;
    return {inner.Width, r.ModuleMm > 0 ? inner.Height - fixed : inner.Height / 2};
  }
  const double side =
      r.ModuleMm > 0 ? r.ModuleMm * r.Modules : std::min(inner.Height, inner.Width / 2);
  return {inner.Width - side, inner.Height};
}

void PlaceBelow(const TRectMm& inner, const TWrapped& w, double sizePt, double side,
                const TAdvance& advance, TLabelFit& fit) {
  const double line = LineHeightMm(sizePt);
  const double group = side + w.HeightMm(sizePt);
  double top = inner.Y + (inner.Height - group) / 2;
  auto place = [&](const std::vector<std::u32string>& lines) {
    for (const std::u32string& text : lines) {
      const double width = LineWidthMm(text, sizePt, advance);
      fit.Lines.push_back(
          {text, inner.X + (inner.Width - width) / 2, top + BaselineEm * sizePt * MmPerPoint});
      top += line;
    }
  };
  place(w.Above);
  fit.Symbol = {inner.X + (inner.Width - side) / 2, top, side, side};
  top += side;
  place(w.Below);
}

void PlaceBeside(const TRectMm& inner, const TWrapped& w, double sizePt, double side,
                 TLabelFit& fit) {
  const double line = LineHeightMm(sizePt);
  const double group = side + w.Widest;
  const double left = inner.X + (inner.Width - group) / 2;
  fit.Symbol = {left, inner.Y + (inner.Height - side) / 2, side, side};
  double top = inner.Y + (inner.Height - w.HeightMm(sizePt)) / 2;
  for (const auto* lines : {&w.Above, &w.Below}) {
    for (const std::u32string& text : *lines) {
      fit.Lines.push_back({text, left + side, top + BaselineEm * sizePt * MmPerPoint});
      top += line;
    }
  }
}

} // namespace

TLabelFit FitLabel(const TRectMm& inner, const TLabelRequest& r, const TAdvance& advance) {
  TLabelFit fit;
  const bool hasCaption = !r.Above.empty() || !r.Below.empty();
  const TCaptionRoom room = hasCaption ? Room(inner, r) : TCaptionRoom{};
  TWrapped wrapped;
  double size = r.SizePt;
  bool fits = !hasCaption;
  for (; hasCaption && size >= MinCaptionPt - 1e-9; size -= CaptionStepPt) {
    wrapped = Wrap(r, room.WrapWidth, size, advance);
    if (wrapped.Widest <= room.WrapWidth + 1e-9 &&
        wrapped.HeightMm(size) <= room.MaxHeight + 1e-9) {
      fits = true;
      break;
    }
  }
  if (!fits) {
    fit.Problem = "the caption does not fit the label even at " +
                  std::to_string(int(MinCaptionPt)) + " pt; the label has its symbol alone";
    wrapped = {};
  }
  const bool below = r.Side == TCaptionSide::Below;
  const double captionMm = !fits ? 0 : below ? wrapped.HeightMm(size) : wrapped.Widest;
  const double side = SymbolSide(inner, r, captionMm);
  if (side <= 0) {
    fit.Problem = "a symbol of " + std::to_string(r.Modules) +
                  " modules (quiet zone included) at " + Mm(r.ModuleMm) + " is " +
                  Mm(r.ModuleMm * r.Modules) + " wide, more than the label's " + Mm(inner.Width) +
                  " x " + Mm(inner.Height) + " inside its margins" +
                  (fits && hasCaption ? " beside its caption" : "");
    return fit;
  }
  if (side / r.Modules < MinModuleMm - 1e-12) {
    fit.Problem = "a symbol of " + std::to_string(r.Modules) + " modules (quiet zone included) " +
                  "in the label's " + Mm(inner.Width) + " x " + Mm(inner.Height) +
                  " inside its margins would have modules smaller than " + Mm(MinModuleMm);
    return fit;
  }
  fit.ModuleMm = side / r.Modules;
  fit.CaptionPt = fits && hasCaption ? size : 0;
  if (below)
    PlaceBelow(inner, wrapped, size, side, advance, fit);
  else
    PlaceBeside(inner, wrapped, size, side, fit);
  return fit;
}

} // namespace qrlayout
