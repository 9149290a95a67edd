// Drawing one cell of a sheet on a canvas: the dark modules of its symbol,
// plain or in a style, and its comments. The component's pictures and the
// command line's outputs draw their cells through these functions alone.
//
// Positions are 64-bit: a cell may lie anywhere, also far outside the
// picture. Only what falls inside the picture reaches the canvas.
#pragma once

#include <cstdint>
#include <string>

#include "drawing_style.h"
#include "graphics.h"
#include "qr_encoder.h"
#include "qr_symbol.h"
#include "sheet_layout.h"

namespace qr {

// The modules a drawing reads: the symbol the encoder built last, or a
// symbol value.
class TModuleSource {
public:
  virtual ~TModuleSource() = default;
  virtual int Side() const = 0;
  virtual int Version() const = 0;
  virtual bool IsDark(int row, int col) const = 0;
};

class TEncoderModules final : public TModuleSource {
public:
  explicit TEncoderModules(const TQREncoder& encoder) : FEncoder(encoder) {}
  int Side() const override { return FEncoder.Side(); }
  int Version() const override { return FEncoder.Version(); }
  bool IsDark(int row, int col) const override { return FEncoder.IsDark(row, col); }

private:
  const TQREncoder& FEncoder;
};

class TSymbolModules final : public TModuleSource {
public:
  explicit TSymbolModules(const TSymbol& symbol) : FSymbol(symbol) {}
  int Side() const override { return FSymbol.Side(); }
  int Version() const override { return FSymbol.Version(); }
  bool IsDark(int row, int col) const override { return FSymbol.IsDark(row, col); }

private:
  const TSymbol& FSymbol;
};

// A canvas that draws only inside a picture of Width x Height.
class TClippedCanvas {
public:
  TClippedCanvas(TCanvas& canvas, std::int64_t width, std::int64_t height)
      : FCanvas(canvas), FWidth(width), FHeight(height) {}
  TCanvas& Canvas() const { return FCanvas; }
  std::int64_t Width() const { return FWidth; }
  std::int64_t Height() const { return FHeight; }
  // Fills the part of the rectangle that lies inside the picture.
  void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const;
  // Writes a text whose box meets the picture; a box wholly outside it draws
  // nothing. A box that meets the picture starts within 32 bits of it.
  void Text(TPoint64 at, int width, int height, const std::string& text) const;

private:
  TCanvas& FCanvas;
  std::int64_t FWidth, FHeight;
};

// The colours and the style a symbol is drawn in.
struct TModulePaint {
  TColor SymbolColor = clBlack;
  TColor BackColor = clWhite;
  const TDrawingStyle* Style = nullptr; // none: square modules
};

// The dark modules of the cell at cell, in the symbol colour: one rectangle
// per run of dark modules in a row, or the style's shapes. The brush is the
// symbol colour afterwards.
void DrawModules(const TClippedCanvas& canvas, const TModuleSource& modules,
                 const TSheetLayout& layout, TPoint64 cell, const TModulePaint& paint);
// The comments' extents in the canvas's font.
TCommentExtents MeasureCellComments(TCanvas& canvas, const TCellComments& comments);
// The comments of the cell at cell, in the canvas's font and brush.
void WriteCellComments(const TClippedCanvas& canvas, const TSheetLayout& layout, TPoint64 cell,
                       const TCellComments& comments, const TCommentExtents& extents);

} // namespace qr
