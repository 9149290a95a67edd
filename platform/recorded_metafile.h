// A vector picture kept as the list of drawing operations recorded into it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics.h"

namespace qr {

class TFontEngine;

struct TMetafileOp {
  enum class TKind { FillRect, TextOut };
  TKind Kind = TKind::FillRect;
  TRect Rect{};                                      // FillRect
  int X = 0, Y = 0;                                  // TextOut: top-left of the text box
  std::string Text;                                  // TextOut, Shift_JIS
  int TextWidth = 0, TextHeight = 0, TextAscent = 0; // TextOut: the box as measured when recorded
  TColor BrushColor = clWhite;
  TFont Font; // TextOut
};

// Record() starts a new recording; when its canvas is destroyed the
// recorded operations replace the picture's content. Text is measured by the
// same font engine as bitmaps, so replaying onto a bitmap gives the geometry
// the recording canvas reported.
class TRecordedMetafile : public TMetafile {
public:
  TRecordedMetafile();
  explicit TRecordedMetafile(TFontEngine& fonts);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::unique_ptr<TGraphic> Clone() const override;
  // Throws std::invalid_argument for a negative size.
  void SetSize(int width, int height) override;
  std::unique_ptr<TCanvas> Record() override;

  const std::vector<TMetafileOp>& Ops() const { return *ops_; }
  // The engine that measured the texts, which knows the faces they were drawn in.
  TFontEngine& Fonts() const { return fonts_; }
  // Draws the operations onto target, shifted by (dx, dy). The target's
  // brush and font are restored afterwards.
  void ReplayOnto(TCanvas& target, int dx = 0, int dy = 0) const;

private:
  int width_ = 0;
  int height_ = 0;
  TFontEngine& fonts_;
  // Shared with open recording canvases, which may outlive the picture.
  std::shared_ptr<std::vector<TMetafileOp>> ops_;
};

} // namespace qr
