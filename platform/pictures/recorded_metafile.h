// A vector picture kept as the list of drawing operations recorded into it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "graphics.h"

namespace qr {

class TFontEngine;

struct TMetafileOp {
  enum class TKind { FillRect, TextOut, Image };
  TKind Kind = TKind::FillRect;
  TRect Rect{};                                      // FillRect; Image: its box
  int X = 0, Y = 0;                                  // TextOut: top-left of the text box
  std::string Text;                                  // TextOut, Shift_JIS
  int TextWidth = 0, TextHeight = 0, TextAscent = 0; // TextOut: the box as measured when recorded
  TColor BrushColor = clWhite;
  TFont Font;                               // TextOut
  std::shared_ptr<const TPixelImage> Image; // Image, shared with every copy of it
};

// The operations of a recording. A sheet of a thousand large symbols is
// millions of fills, so a fill is kept in 24 bytes and texts and images
// beside them;
// the blocks of a deque grow without copying what is there. Operation i is
// handed out as a TMetafileOp.
class TMetafileOps {
public:
  void AddFill(const TRect& rect, TColor brush);
  void AddText(TMetafileOp text);
  void AddImage(const TRect& box, std::shared_ptr<const TPixelImage> image);
  std::size_t size() const { return FOps.size(); }
  bool empty() const { return FOps.empty(); }
  TMetafileOp operator[](std::size_t i) const;
  bool IsFill(std::size_t i) const { return FOps[i].Text == NoText; }
  bool IsImage(std::size_t i) const { return FOps[i].Text < NoText; }
  std::size_t TextCount() const { return FTexts.size(); }
  // Text k of TextCount(), in recording order.
  const TMetafileOp& TextAt(std::size_t k) const { return FTexts[k]; }
  std::size_t ImageCount() const { return FImages.size(); }
  // A fill's rectangle and brush without building a TMetafileOp.
  const TRect& FillRect(std::size_t i) const { return FOps[i].Rect; }
  TColor FillColor(std::size_t i) const { return FOps[i].Color; }
  void swap(TMetafileOps& other) noexcept {
    FOps.swap(other.FOps);
    FTexts.swap(other.FTexts);
    FImages.swap(other.FImages);
  }

private:
  struct TPackedOp {
    TRect Rect;
    TColor Color;
    int Text; // index into FTexts; NoText for a fill; NoText - 1 - i for image i
  };
  static constexpr int NoText = -1;
  std::deque<TPackedOp> FOps;
  std::vector<TMetafileOp> FTexts;
  std::vector<TMetafileOp> FImages;
};

// Record() starts a new recording; when its canvas is destroyed the
// recorded operations replace the picture's content. Text is measured by the
// same font engine as bitmaps, so replaying onto a bitmap gives the geometry
// the recording canvas reported.
class TRecordedMetafile : public TMetafile {
public:
  TRecordedMetafile();
  explicit TRecordedMetafile(TFontEngine& fonts);

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  std::unique_ptr<TGraphic> Clone() const override;
  // Throws std::invalid_argument for a negative size.
  void SetSize(int width, int height) override;
  std::unique_ptr<TCanvas> Record() override;

  const TMetafileOps& Ops() const { return *FOps; }
  // The characters the texts were written in, for the few Shift_JIS codes
  // that stand for two characters (0x8160 is WAVE DASH and FULLWIDTH TILDE):
  // where the decoded text holds one of these texts in its decoded form, it
  // reads as given. Kept until set again.
  void SetTextForms(const std::vector<std::u32string>& texts);
  // The text decoded, in the forms given; bytes that do not decode are U+FFFD.
  std::u32string TextOf(const std::string& sjis) const;
  // The engine that measured the texts, which knows the faces they were drawn in.
  TFontEngine& Fonts() const { return FFonts; }
  // Draws the operations onto target, shifted by (dx, dy). The target's
  // brush and font are restored afterwards.
  void ReplayOnto(TCanvas& target, int dx = 0, int dy = 0) const;

private:
  int FWidth = 0;
  int FHeight = 0;
  TFontEngine& FFonts;
  struct TTextForm {
    std::u32string Decoded, Given;
  };
  std::vector<TTextForm> FForms;
  // Shared with open recording canvases, which may outlive the picture.
  std::shared_ptr<TMetafileOps> FOps;
};

} // namespace qr
