/*
 * Builds a Qt font from a component face name and a pixel height.
 */
#include "qt_fonts.h"

#include "font_names.h"

namespace qr {

QFont FontForFace(std::u32string_view face, int pixelSize) {
  QFont font(QString::fromStdString(FamilyForFontName(face)));
  font.setPixelSize(pixelSize);
  return font;
}

} // namespace qr
