/*
 * Records drawing calls as a list of operations and plays them back onto another canvas. A
 * recording canvas gathers into a list of its own and swaps it into the picture when destroyed, so
 * the picture keeps its old content until then, and of several open canvases the last one
 * destroyed wins. One packed list holds the drawing order and the fills, and points into side
 * lists for texts and images. Separately, SetTextForms prepares the replacements that TextOf makes
 * in decoded text.
 */
#include "recorded_metafile.h"

#include <algorithm>
#include <stdexcept>

#include "font_engine.h"
#include "sjis.h"

namespace qr {

namespace {

class TRecordingCanvas : public TCanvas {
public:
  TRecordingCanvas(std::weak_ptr<TMetafileOps> target, TFontEngine& fonts)
      : FTarget(std::move(target)), FFonts(fonts) {}
  // If the picture is already gone, lock() gives null and the recording is discarded. Otherwise
  // the picture's former operations end up in FOps and are freed with the canvas.
  ~TRecordingCanvas() override {
    if (auto target = FTarget.lock())
      target->swap(FOps);
  }

  void FillRect(const TRect& r) override { FOps.AddFill(r, BrushColor); }
  int TextWidth(const std::string& text) override { return FFonts.Measure(Font, text).Width; }
  int TextHeight(const std::string& text) override { return FFonts.Measure(Font, text).Height; }
  // Copies the brush, font and measured box into the operation, so later changes to the canvas do
  // not affect text already recorded.
  void TextOut(int x, int y, const std::string& text) override {
    TMetafileOp op;
    op.Kind = TMetafileOp::TKind::TextOut;
    op.X = x;
    op.Y = y;
    op.Text = text;
    const TTextExtent extent = FFonts.Measure(Font, text);
    op.TextWidth = extent.Width;
    op.TextHeight = extent.Height;
    op.TextAscent = extent.Ascent;
    op.BrushColor = BrushColor;
    op.Font = Font;
    FOps.AddText(std::move(op));
  }
  void DrawImage(const TRect& box, std::shared_ptr<const TPixelImage> image) override {
    if (image && image->Width > 0 && image->Height > 0 && box.Left < box.Right &&
        box.Top < box.Bottom)
      FOps.AddImage(box, std::move(image));
  }

private:
  std::weak_ptr<TMetafileOps> FTarget;
  TFontEngine& FFonts;
  TMetafileOps FOps;
};

} // namespace

void TMetafileOps::AddFill(const TRect& rect, TColor brush) {
  FOps.push_back({rect, brush, NoText});
}

void TMetafileOps::AddImage(const TRect& box, std::shared_ptr<const TPixelImage> image) {
  // Images count down from -2: the first is stored as -2, the second as -3. The size is read
  // before the push below, so it is the index the new image will get.
  FOps.push_back({box, clWhite, NoText - 1 - int(FImages.size())});
  TMetafileOp op;
  op.Kind = TMetafileOp::TKind::Image;
  op.Rect = box;
  op.Image = std::move(image);
  FImages.push_back(std::move(op));
}

void TMetafileOps::AddText(TMetafileOp text) {
  // The brush colour must be read before text is moved from on the next line.
  FOps.push_back({{}, text.BrushColor, int(FTexts.size())});
  FTexts.push_back(std::move(text));
}

// Returns a copy, and i must be below size(). The stored number picks the list: with -3, NoText -
// 1 - op.Text is 1, the second image.
TMetafileOp TMetafileOps::operator[](std::size_t i) const {
  const TPackedOp& op = FOps[i];
  if (op.Text >= 0)
    return FTexts[std::size_t(op.Text)];
  if (op.Text < NoText)
    return FImages[std::size_t(NoText - 1 - op.Text)];
  TMetafileOp fill;
  fill.Rect = op.Rect;
  fill.BrushColor = op.Color;
  return fill;
}

TRecordedMetafile::TRecordedMetafile() : TRecordedMetafile(TFontEngine::Default()) {}

TRecordedMetafile::TRecordedMetafile(TFontEngine& fonts)
    : FFonts(fonts), FOps(std::make_shared<TMetafileOps>()) {}

// Copies the operation list itself, so recording into one picture leaves the other alone; the
// images inside stay shared.
std::unique_ptr<TGraphic> TRecordedMetafile::Clone() const {
  auto copy = std::make_unique<TRecordedMetafile>(FFonts);
  copy->FWidth = FWidth;
  copy->FHeight = FHeight;
  copy->FForms = FForms;
  *copy->FOps = *FOps;
  return copy;
}

void TRecordedMetafile::SetSize(int width, int height) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("picture size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is negative");
  FWidth = width;
  FHeight = height;
}

void TRecordedMetafile::SetTextForms(const std::vector<std::u32string>& texts) {
  FForms.clear();
  for (const std::u32string& given : texts) {
    try {
      std::u32string decoded =
          ShiftJisToCodePoints(Utf8ToShiftJisForDrawing(CodePointsToUtf8(given)));
      // Only texts changed by the round trip through Shift_JIS need an entry. Equal length is
      // required because TextOf replaces characters in place.
      if (decoded != given && decoded.size() == given.size())
        FForms.push_back({std::move(decoded), given});
    } catch (const EConversionError&) {
      // A text with no Shift_JIS form was never drawn.
    }
  }
  // Longest first, as TextOf expects; the stable sort lets the text given earlier win among equal
  // lengths.
  std::stable_sort(FForms.begin(), FForms.end(), [](const TTextForm& a, const TTextForm& b) {
    return a.Given.size() > b.Given.size();
  });
}

std::u32string TRecordedMetafile::TextOf(const std::string& sjis) const {
  std::u32string text = ShiftJisToCodePoints(sjis);
  // The longest forms first, and never over characters already put back: a
  // short comment must not change a longer one that holds it.
  std::vector<bool> kept(text.size(), false);
  for (const TTextForm& form : FForms) {
    // Moves on by one character, not by the whole match, so a hit that overlaps a skipped one is
    // still found.
    for (auto at = text.find(form.Decoded); at != std::u32string::npos;
         at = text.find(form.Decoded, at + 1)) {
      const auto first = kept.begin() + std::ptrdiff_t(at);
      if (std::any_of(first, first + std::ptrdiff_t(form.Given.size()), [](bool k) { return k; }))
        continue;
      // Both forms have the same length, so the text keeps its size and kept still matches it
      // index by index.
      text.replace(at, form.Given.size(), form.Given);
      std::fill(first, first + std::ptrdiff_t(form.Given.size()), true);
    }
  }
  return text;
}

// The new canvas starts with an empty list, so destroying it without drawing anything empties the
// picture.
std::unique_ptr<TCanvas> TRecordedMetafile::Record() {
  return std::make_unique<TRecordingCanvas>(FOps, FFonts);
}

void TRecordedMetafile::ReplayOnto(TCanvas& target, int dx, int dy) const {
  const TColor savedBrush = target.BrushColor;
  const TFont savedFont = target.Font;
  // The target may even be a canvas from this picture's own Record(): it gathers separately, so
  // ops does not change during the loop.
  const TMetafileOps& ops = *FOps;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    // Fills are read straight from the packed list, which avoids building a TMetafileOp with its
    // string and font for each one.
    if (ops.IsFill(i)) {
      const TRect& r = ops.FillRect(i);
      target.BrushColor = ops.FillColor(i);
      target.FillRect({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
    } else if (ops.IsImage(i)) {
      const TMetafileOp op = ops[i];
      target.DrawImage(
          {op.Rect.Left + dx, op.Rect.Top + dy, op.Rect.Right + dx, op.Rect.Bottom + dy}, op.Image);
    } else {
      const TMetafileOp op = ops[i];
      target.BrushColor = op.BrushColor;
      target.Font = op.Font;
      target.TextOut(op.X + dx, op.Y + dy, op.Text);
    }
  }
  target.BrushColor = savedBrush;
  target.Font = savedFont;
}

} // namespace qr
