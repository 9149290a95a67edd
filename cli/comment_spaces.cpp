/*
 * Widens the space around the symbols so that their comments fit. MakeRoomForComments measures the
 * comments of every piece in the comment font, then sets only the spaces that the options leave
 * unset.
 */
#include "comment_spaces.h"

#include <algorithm>

namespace qrcli {
namespace {

struct TCommentBox {
  int UpHeight = 0;
  int DownHeight = 0;
  int Width = 0; // of the widest comment
};

// The text the component shows for comment c of piece k: in a series it
// numbers the comments, an empty one becoming the number itself.
std::string NumberedComment(const qr::TQRCode& code, const std::string& c, int k) {
  // For piece 3 and the comment 'Lot', head gives '3 Lot', tail 'Lot 3' and ifvoid 'Lot'; an empty
  // comment gives '3'.
  if (code.Count() <= 1 || code.Numbering() == qr::nbrNone)
    return c;
  const std::string n = std::to_string(k);
  if (c.empty())
    return n;
  if (code.Numbering() == qr::nbrHead)
    return n + " " + c;
  if (code.Numbering() == qr::nbrTail)
    return c + " " + n;
  return c;
}

TCommentBox MeasureComments(qr::TQRCode& code) {
  auto scratch = code.Picture().Factory().NewBitmap();
  qr::TCanvas& canvas = scratch->Canvas();
  canvas.Font = code.ComFont();
  TCommentBox box;
  // Each piece is measured because its number changes the text: '10 Lot' is longer than '9 Lot'.
  for (int k = 1; k <= code.Count(); ++k) {
    const std::string up = NumberedComment(code, code.CommentUp(), k);
    const std::string down = NumberedComment(code, code.CommentDown(), k);
    if (!up.empty()) {
      box.UpHeight = std::max(box.UpHeight, canvas.TextHeight(up));
      box.Width = std::max(box.Width, canvas.TextWidth(up));
    }
    if (!down.empty()) {
      box.DownHeight = std::max(box.DownHeight, canvas.TextHeight(down));
      box.Width = std::max(box.Width, canvas.TextWidth(down));
    }
  }
  return box;
}

} // namespace

void MakeRoomForComments(qr::TQRCode& code, const TCliOptions& options) {
  const TCommentBox box = MeasureComments(code);
  if (!options.SpaceUp && box.UpHeight > 0)
    code.SetSymbolSpaceUp(box.UpHeight);
  if (!options.SpaceDown && box.DownHeight > 0)
    code.SetSymbolSpaceDown(box.DownHeight);
  const int overflow = box.Width - code.SymbolWidth();
  if (!options.SpaceLeft && !options.SpaceRight && overflow > 0) {
    // The right side takes the odd pixel: an overflow of 21 gives 10 and 11, so nothing is lost in
    // halving.
    code.SetSymbolSpaceLeft(overflow / 2);
    code.SetSymbolSpaceRight(overflow - overflow / 2);
  }
}

} // namespace qrcli
