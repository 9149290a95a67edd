/*
 * Records drawing calls as a list of operations and plays them back on another canvas. Record
 * hands out a canvas that gathers operations in a list of its own; they reach the metafile only
 * when that canvas is destroyed. ReplayOnto, Clone and other readers therefore see the previous
 * recording until then.
 */
#include "recorded_metafile.h"

#include <stdexcept>

#include "font_engine.h"

namespace qr {

namespace {

class TRecordingCanvas : public TCanvas {
public:
  TRecordingCanvas(std::weak_ptr<std::vector<TMetafileOp>> target, TFontEngine& fonts)
      : target_(std::move(target)), fonts_(fonts) {}
  ~TRecordingCanvas() override {
    // The swap replaces the earlier recording instead of adding to it, so of two canvases open at
    // once the one destroyed last wins. The weak pointer lets the metafile go first; the
    // operations are then dropped.
    if (auto target = target_.lock())
      target->swap(ops_);
  }

  void FillRect(const TRect& r) override {
    TMetafileOp op;
    op.Kind = TMetafileOp::TKind::FillRect;
    op.Rect = r;
    op.BrushColor = BrushColor;
    ops_.push_back(std::move(op));
  }
  int TextWidth(const std::string& text) override { return fonts_.Measure(Font, text).Width; }
  int TextHeight(const std::string& text) override { return fonts_.Measure(Font, text).Height; }
  void TextOut(int x, int y, const std::string& text) override {
    TMetafileOp op;
    op.Kind = TMetafileOp::TKind::TextOut;
    op.X = x;
    op.Y = y;
    op.Text = text;
    // The text is measured now and its box stored with it, so a reader of the operations needs no
    // font engine to place the background or the baseline.
    const TTextExtent extent = fonts_.Measure(Font, text);
    op.TextWidth = extent.Width;
    op.TextHeight = extent.Height;
    op.TextAscent = extent.Ascent;
    op.BrushColor = BrushColor;
    op.Font = Font;
    ops_.push_back(std::move(op));
  }

private:
  std::weak_ptr<std::vector<TMetafileOp>> target_;
  TFontEngine& fonts_;
  std::vector<TMetafileOp> ops_;
};

} // namespace

TRecordedMetafile::TRecordedMetafile() : TRecordedMetafile(TFontEngine::Default()) {}

TRecordedMetafile::TRecordedMetafile(TFontEngine& fonts)
    : fonts_(fonts), ops_(std::make_shared<std::vector<TMetafileOp>>()) {}

std::unique_ptr<TGraphic> TRecordedMetafile::Clone() const {
  auto copy = std::make_unique<TRecordedMetafile>(fonts_);
  copy->width_ = width_;
  copy->height_ = height_;
  *copy->ops_ = *ops_;
  return copy;
}

void TRecordedMetafile::SetSize(int width, int height) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("picture size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is negative");
  width_ = width;
  height_ = height;
}

std::unique_ptr<TCanvas> TRecordedMetafile::Record() {
  return std::make_unique<TRecordingCanvas>(ops_, fonts_);
}

// Each operation is shifted by dx and dy without scaling: with dx 10, a rectangle from 5 to 8 is
// filled from 15 to 18. The target's brush and font are put back at the end.
void TRecordedMetafile::ReplayOnto(TCanvas& target, int dx, int dy) const {
  const TColor savedBrush = target.BrushColor;
  const TFont savedFont = target.Font;
  for (const TMetafileOp& op : *ops_) {
    target.BrushColor = op.BrushColor;
    if (op.Kind == TMetafileOp::TKind::FillRect) {
      target.FillRect(
          {op.Rect.Left + dx, op.Rect.Top + dy, op.Rect.Right + dx, op.Rect.Bottom + dy});
    } else {
      target.Font = op.Font;
      target.TextOut(op.X + dx, op.Y + dy, op.Text);
    }
  }
  target.BrushColor = savedBrush;
  target.Font = savedFont;
}

} // namespace qr
