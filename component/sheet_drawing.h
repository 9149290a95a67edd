// Drawing a whole sheet: its background, then each piece's cell with the
// piece's numbered comments, on a bitmap or into a vector recording. The
// component's pictures and the command line's outputs draw their sheets
// through these functions alone; the pieces come from an encoder that
// builds them one after the other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "drawing_style.h"
#include "graphics.h"
#include "qr_encoder.h"
#include "sheet_layout.h"
#include "symbol_drawing.h"

namespace qr {

// Everything a sheet shows besides its symbols' modules.
struct TSheetPlan {
  TSheetLayout Layout;
  TColor SymbolColor = clBlack;
  TColor BackColor = clWhite;
  TDrawingStyle Style;    // square modules and no logo by default
  TCellComments Comments; // as given (Shift_JIS); each cell shows them numbered
  TNumbering Numbering = nbrIfVoid;
  TFont Font; // the comments' font
};

// Where a sheet's pieces come from: Build(k) builds piece k (from 1) and
// answers its modules, or nullptr when it cannot be built.
class TSheetPieces {
public:
  virtual ~TSheetPieces() = default;
  virtual const TModuleSource* Build(std::int32_t k) = 0;
};

// The pieces of an encoder's last division: piece k filled, then built
// into the encoder's module matrix.
class TEncoderPieces final : public TSheetPieces {
public:
  explicit TEncoderPieces(TQREncoder& encoder) : FEncoder(encoder), FModules(encoder) {}
  const TModuleSource* Build(std::int32_t k) override;

private:
  TQREncoder& FEncoder;
  TEncoderModules FModules;
};

// What a sheet is drawn on. Begin is called once the first piece is built,
// with the sheet's extent and origin: it makes the picture ready (sized,
// background painted) and answers the canvas the cells go on. End is
// called after the last piece, or after the first that could not be built.
class TSheetTarget {
public:
  virtual ~TSheetTarget() = default;
  virtual TClippedCanvas Begin(const TSheetExtent& sheet, TPoint64 origin) = 0;
  virtual void End(bool complete) { (void)complete; }
};

// A bitmap the sheet is drawn on. Sized to fit (the sheet from the picture's
// corner to its far edge) the bitmap is resized to the sheet and its origin
// and painted from its corner; else only the sheet's own box is painted.
// Transparent leaves the background as the bitmap holds it.
class TBitmapSheet : public TSheetTarget {
public:
  TBitmapSheet(TBitmap& bitmap, bool sizedToFit, bool transparent, TColor back)
      : FBitmap(bitmap), FSizedToFit(sizedToFit), FTransparent(transparent), FBack(back) {}
  TClippedCanvas Begin(const TSheetExtent& sheet, TPoint64 origin) override;

protected:
  // Gives the bitmap the size of a fitted sheet.
  virtual void Resize(std::int32_t width, std::int32_t height) { FBitmap.SetSize(width, height); }
  TBitmap& Bitmap() const { return FBitmap; }

private:
  TBitmap& FBitmap;
  bool FSizedToFit, FTransparent;
  TColor FBack;
};

// A vector recording of the sheet from its corner to its far edge, the
// background always painted (a writer may leave it out). A complete
// recording is one pixel wider and taller than the sheet, so that the
// right and bottom edges of the last cells are inside it.
class TMetafileSheet : public TSheetTarget {
public:
  explicit TMetafileSheet(TColor back) : FBack(back) {}
  TClippedCanvas Begin(const TSheetExtent& sheet, TPoint64 origin) override;
  void End(bool complete) override;

protected:
  // The metafile the sheet is recorded into, given the sheet's size.
  virtual TMetafile& Open(std::int32_t width, std::int32_t height) = 0;

private:
  TColor FBack;
  TMetafile* FMetafile = nullptr;
  std::unique_ptr<TCanvas> FRecording;
};

// Builds pieces 1 to count in turn and calls built(k, modules) with each;
// stops at a piece that cannot be built or when built returns false.
// Answers the pieces built.
std::int32_t
ForEachPiece(TSheetPieces& pieces, std::int32_t count,
             const std::function<bool(std::int32_t k, const TModuleSource& modules)>& built);

// Draws every piece of plan.Layout.Count in turn, until one cannot be
// built. Answers the pieces drawn.
std::int32_t DrawSheet(const TSheetPlan& plan, TSheetPieces& pieces, TSheetTarget& target,
                       TPoint64 origin);

// One cell: piece k's modules at cell, and its numbered comments in the
// plan's font against the background colour.
void DrawSheetCell(const TSheetPlan& plan, const TModuleSource& modules,
                   const TClippedCanvas& canvas, TPoint64 cell, std::int32_t k);

// Where a sheet goes in a picture of width x height that is turned by angle
// (0, 90, 180 or 270) once drawn, so that the turned sheet's box starts at
// (at.X, at.Y).
TPoint64 TurnedSheetOrigin(const TSheetExtent& sheet, TPoint64 at, std::int32_t angle,
                           std::int64_t width, std::int64_t height);

// Refuses (EQRSheetSizeError, naming the sizes) a sheet whose sizes do not
// fit 32 bits, or, sized to fit, whose picture from at would not.
void CheckSheetFits(const TSheetExtent& sheet, TPoint64 at, bool sizedToFit);

} // namespace qr
