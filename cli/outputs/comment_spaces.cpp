#include "comment_spaces.h"

#include <algorithm>

#include "cli_errors.h"
#include "comment_numbering.h"
#include "picture_output.h"
#include "sjis.h"

namespace qrcli {
namespace {

struct TCommentBox {
  int UpHeight = 0;
  int DownHeight = 0;
  int Width = 0; // of the widest comment
};

// A comment that shows something but measures nothing has no font to draw
// it: made without it, the picture would silently lack the comment.
void CheckDrawn(const std::string& text, int height, int width) {
  if (text.find_first_not_of(' ') == std::string::npos || (height > 0 && width > 0))
    return;
  throw EInputError("no font can draw the comment \"" +
                    qr::CodePointsToUtf8(qr::ShiftJisToCodePoints(text)) +
                    "\" (fontconfig finds no usable face; check the fonts installed or --font)");
}

// The comments as every piece shows them, or (numbered false) as given,
// measured as the drawing measures them.
TCommentBox MeasureComments(const TSymbolSet& symbols, bool numbered,
                            qr::TGraphicsFactory& graphics) {
  const qr::TSheetPlan& sheet = symbols.Job.Sheet;
  auto scratch = graphics.NewBitmap();
  qr::TCanvas& canvas = scratch->Canvas();
  canvas.Font = sheet.Font;
  TCommentBox box;
  const int count = numbered ? symbols.Count() : 1;
  const qr::TNumbering numbering = numbered ? sheet.Numbering : qr::nbrNone;
  for (int k = 1; k <= count; ++k) {
    const qr::TCellComments comments{qr::NumberedComment(numbering, count, k, sheet.Comments.Up),
                                     qr::NumberedComment(numbering, count, k, sheet.Comments.Down)};
    const qr::TCommentExtents e = qr::MeasureCellComments(canvas, comments);
    CheckDrawn(comments.Up, e.HeightUp, e.WidthUp);
    CheckDrawn(comments.Down, e.HeightDown, e.WidthDown);
    box.UpHeight = std::max(box.UpHeight, e.HeightUp);
    box.DownHeight = std::max(box.DownHeight, e.HeightDown);
    box.Width = std::max({box.Width, e.WidthUp, e.WidthDown});
  }
  return box;
}

void MakeRoom(TSymbolSet& symbols, const TCliOptions& options, const TCommentBox& box) {
  qr::TSheetLayout& layout = symbols.Job.Sheet.Layout;
  if (!options.SpaceUp && box.UpHeight > 0)
    layout.SpaceUp = box.UpHeight;
  if (!options.SpaceDown && box.DownHeight > 0)
    layout.SpaceDown = box.DownHeight;
  const int overflow = box.Width - symbols.SymbolWidth();
  if (!options.SpaceLeft && !options.SpaceRight && overflow > 0) {
    layout.SpaceLeft = overflow / 2;
    layout.SpaceRight = overflow - overflow / 2;
  }
}

} // namespace

void MakeRoomForComments(TSymbolSet& symbols, const TCliOptions& options,
                         qr::TGraphicsFactory& graphics) {
  // Numbering only adds to a comment, so a sheet that is too large for the
  // comments as given is refused before every piece's comment is measured.
  MakeRoom(symbols, options, MeasureComments(symbols, false, graphics));
  CheckPictureSize(SheetPictureSize(symbols));
  MakeRoom(symbols, options, MeasureComments(symbols, true, graphics));
}

} // namespace qrcli
