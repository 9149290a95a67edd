/*
 * Decides whether a comment gets its piece number: with count 3 and k 2, nbrTail turns "part" into
 * "part 2".
 */
#include "comment_numbering.h"

namespace qr {

std::string NumberedComment(TNumbering numbering, std::int32_t count, std::int32_t k,
                            const std::string& comment) {
  if (count <= 1 || numbering == nbrNone || numbering > nbrIfVoid)
    return comment;
  const std::string n = std::to_string(k);
  if (comment.empty())
    return n;
  switch (numbering) {
  case nbrHead:
    return n + " " + comment;
  case nbrTail:
    return comment + " " + n;
  // nbrIfVoid numbers only empty comments, handled above.
  default:
    return comment;
  }
}

} // namespace qr
