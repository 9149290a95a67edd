// A 32-bit test bitmap whose canvas logs every fill and text, with fixed text
// metrics (6 pixels a byte wide, 10 high), so drawing geometry can be checked exactly.
//
// A factory made with TFakeDrawing::Dropped keeps nothing instead: its bitmaps
// stay 0 x 0 whatever size they are given and no canvas logs, so a fuzz target
// exercises the component's logic without spending its time on pictures.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics.h"

namespace qrtest {

// One entry per FillRect or TextOut, in call order. Brush is the brush colour at the moment of the
// call, and Text is empty for a fill.
struct TDrawOp {
  bool IsText;
  qr::TRect Rect; // the fill, or the text box
  std::string Text;
  qr::TColor Brush;
};

using TDrawLog = std::vector<TDrawOp>;

// What the fakes keep of the drawing: pixels and the log, or nothing.
enum class TFakeDrawing { Kept, Dropped };

inline constexpr int CharWidth = 6;
inline constexpr int LineHeight = 10;

// The canvas refers to its bitmap and the bitmap contains its canvas, so the canvas methods that
// need the full bitmap type are defined below it.
class TFakeBitmap;

class TFakeCanvas : public qr::TCanvas {
public:
  TFakeCanvas(TFakeBitmap& owner, TDrawLog& log, TFakeDrawing drawing)
      : FOwner(owner), FLog(log), FDrawing(drawing) {}
  void FillRect(const qr::TRect& r) override;
  int TextWidth(const std::string& text) override {
    // Counts bytes, not characters: "AB" is 12 wide, and so is a single two-byte character.
    return CharWidth * static_cast<int>(text.size());
  }
  int TextHeight(const std::string&) override { return LineHeight; }
  void TextOut(int x, int y, const std::string& text) override;

private:
  TFakeBitmap& FOwner;
  TDrawLog& FLog;
  TFakeDrawing FDrawing;
};

// Owns its pixels and its canvas but only refers to the log, which must outlive it.
class TFakeBitmap : public qr::TBitmap {
public:
  // The canvas gets *this before the bitmap is fully built; that works because its constructor
  // just stores the reference.
  TFakeBitmap(TDrawLog& log, TFakeDrawing drawing)
      : FLog(log), FDrawing(drawing), FCanvas(*this, log, drawing) {}
  int Width() const override { return FW; }
  int Height() const override { return FH; }
  std::unique_ptr<qr::TGraphic> Clone() const override {
    // Built anew rather than copy-constructed, since a copied canvas would still refer to the
    // original bitmap and paint there. The clone writes to the same log.
    auto copy = std::make_unique<TFakeBitmap>(FLog, FDrawing);
    copy->SetSize(FW, FH);
    copy->FPixels = FPixels;
    return copy;
  }
  qr::TPixelFormat PixelFormat() const override { return qr::TPixelFormat::pf32bit; }
  // Ignored, as is the palette: rows stay four bytes a pixel whatever format is asked for.
  void SetPixelFormat(qr::TPixelFormat) override {}
  void SetSize(int width, int height) override {
    if (FDrawing == TFakeDrawing::Dropped)
      return;
    std::vector<std::uint32_t> next(static_cast<size_t>(width) * height, 0xFFFFFF);
    for (int y = 0; y < std::min(FH, height); ++y)
      for (int x = 0; x < std::min(FW, width); ++x)
        next[size_t(y) * width + x] = Pixel(x, y);
    FPixels = std::move(next);
    FW = width;
    FH = height;
  }
  const qr::TPalette& Palette() const override { return FPalette; }
  void SetPalette(const qr::TPalette&) override {}
  std::uint8_t* ScanLine(int y) override {
    // Points into the pixel vector, so a later SetSize invalidates it. Rows run from the top, FW *
    // 4 bytes each, and y must be below the height.
    return reinterpret_cast<std::uint8_t*>(&FPixels[size_t(y) * FW]);
  }
  const std::uint8_t* ScanLine(int y) const override {
    return reinterpret_cast<const std::uint8_t*>(&FPixels[size_t(y) * FW]);
  }
  qr::TCanvas& Canvas() override { return FCanvas; }

  // Pixels are stored as 0x00RRGGBB (blue, green, red in memory); Pixel returns a TColor.
  qr::TColor Pixel(int x, int y) const {
    // There is no range check here, unlike in SetPixel. A stored 0x00112233 comes apart as red
    // 0x11, green 0x22, blue 0x33.
    const std::uint32_t v = FPixels[size_t(y) * FW + x];
    return qr::RGBColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  void SetPixel(int x, int y, qr::TColor c) {
    // Clips drawing to the bitmap, so a fill may reach past the edges; the log still holds its
    // full rectangle.
    if (x < 0 || y < 0 || x >= FW || y >= FH)
      return;
    FPixels[size_t(y) * FW + x] = std::uint32_t(qr::BlueOf(c)) |
                                  std::uint32_t(qr::GreenOf(c)) << 8 |
                                  std::uint32_t(qr::RedOf(c)) << 16;
  }

private:
  TDrawLog& FLog;
  TFakeDrawing FDrawing;
  TFakeCanvas FCanvas;
  int FW = 0, FH = 0;
  std::vector<std::uint32_t> FPixels;
  qr::TPalette FPalette;
};

inline void TFakeCanvas::FillRect(const qr::TRect& r) {
  if (FDrawing == TFakeDrawing::Dropped)
    return;
  FLog.push_back({false, r, "", BrushColor});
  // Right and Bottom are exclusive: Left 2 and Right 5 paint columns 2, 3 and 4.
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      FOwner.SetPixel(x, y, BrushColor);
}

inline void TFakeCanvas::TextOut(int x, int y, const std::string& text) {
  if (FDrawing == TFakeDrawing::Dropped)
    return;
  // Text is painted as a solid box in the brush colour, without glyphs. "AB" at (10, 20) fills 10
  // to 22 across and 20 to 30 down, ends excluded.
  const qr::TRect box{x, y, x + TextWidth(text), y + LineHeight};
  FLog.push_back({true, box, text, BrushColor});
  for (int py = box.Top; py < box.Bottom; ++py)
    for (int px = box.Left; px < box.Right; ++px)
      FOwner.SetPixel(px, py, BrushColor);
}

// A recorded picture for the metafile path.
class TFakeMetafile : public qr::TMetafile {
public:
  TFakeMetafile(TDrawLog& log, TFakeDrawing drawing) : FLog(log), FDrawing(drawing) {}
  int Width() const override { return FW; }
  int Height() const override { return FH; }
  std::unique_ptr<qr::TGraphic> Clone() const override {
    // The copy takes over the counters and the Open flag along with the size, and shares the log.
    return std::make_unique<TFakeMetafile>(*this);
  }
  void SetSize(int width, int height) override {
    // Kept even when drawing is dropped, unlike the bitmap's size.
    FW = width;
    FH = height;
  }
  std::unique_ptr<qr::TCanvas> Record() override;
  int Recordings = 0;
  // True while a recording canvas is alive; destroying that canvas ends the recording.
  bool Open = false;
  // The size as it stood when Record was called, so a test can tell whether SetSize came before
  // recording or after.
  int WidthWhenRecorded = 0, HeightWhenRecorded = 0;

private:
  TDrawLog& FLog;
  TFakeDrawing FDrawing;
  int FW = 0, FH = 0;
};

// Logs without painting, as a metafile has no pixels. Its destructor writes to the metafile, which
// must therefore outlive it.
class TFakeRecordingCanvas : public qr::TCanvas {
public:
  TFakeRecordingCanvas(TFakeMetafile& owner, TDrawLog& log, TFakeDrawing drawing)
      : FOwner(owner), FLog(log), FDrawing(drawing) {
    FOwner.Open = true;
  }
  ~TFakeRecordingCanvas() override { FOwner.Open = false; }
  void FillRect(const qr::TRect& r) override {
    if (FDrawing == TFakeDrawing::Kept)
      FLog.push_back({false, r, "", BrushColor});
  }
  int TextWidth(const std::string& text) override {
    return CharWidth * static_cast<int>(text.size());
  }
  int TextHeight(const std::string&) override { return LineHeight; }
  void TextOut(int x, int y, const std::string& text) override {
    if (FDrawing == TFakeDrawing::Kept)
      FLog.push_back({true, {x, y, x + TextWidth(text), y + LineHeight}, text, BrushColor});
  }

private:
  TFakeMetafile& FOwner;
  TDrawLog& FLog;
  TFakeDrawing FDrawing;
};

inline std::unique_ptr<qr::TCanvas> TFakeMetafile::Record() {
  ++Recordings;
  WidthWhenRecorded = FW;
  HeightWhenRecorded = FH;
  return std::make_unique<TFakeRecordingCanvas>(*this, FLog, FDrawing);
}

// Owns the one log that its bitmaps and metafiles write to by reference. Their operations mix
// there in call order, and the factory must stay alive and in place as long as any of them draws.
class TFakeFactory : public qr::TGraphicsFactory {
public:
  explicit TFakeFactory(TFakeDrawing drawing = TFakeDrawing::Kept) : FDrawing(drawing) {}
  std::unique_ptr<qr::TBitmap> NewBitmap() override {
    return std::make_unique<TFakeBitmap>(Log, FDrawing);
  }
  std::unique_ptr<qr::TMetafile> NewMetafile() override {
    return std::make_unique<TFakeMetafile>(Log, FDrawing);
  }
  TDrawLog Log;

private:
  TFakeDrawing FDrawing;
};

// Returns copies in log order, so the result stays valid when the log grows or is cleared.
inline std::vector<TDrawOp> Texts(const TDrawLog& log) {
  std::vector<TDrawOp> out;
  for (const TDrawOp& op : log)
    if (op.IsText)
      out.push_back(op);
  return out;
}

} // namespace qrtest
