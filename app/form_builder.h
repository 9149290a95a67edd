// Creates the maker window's controls from its stored description.
#pragma once

#include <QWidget>

#include "image.h"

namespace qrapp {

// Sizes, places and colours the window, then creates every control of
// MakerControls() as its child, named by objectName, in creation order, and
// sets the tab order. The symbol view shows symbol.
// Set on labels that size themselves to their caption.
inline constexpr const char* AutoSizeProperty = "qrAutoSize";

void BuildMakerForm(QWidget& form, qr::TImage& symbol);

} // namespace qrapp
