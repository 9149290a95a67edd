// Creates the maker window's controls from its stored description.
#pragma once

#include <QLabel>
#include <QWidget>

#include "image.h"

namespace qrapp {

// Sizes, places and colours the window, then creates every control of
// MakerControls() as its child, named by objectName, in creation order, and
// sets the tab order. The symbol view shows symbol. The window's icon is the
// program's own symbol.
// Set on labels that size themselves to their caption.
inline constexpr const char* AutoSizeProperty = "qrAutoSize";
// Set on labels that widen to the left to show their caption (cfGrowLeft);
// their stored width is their minimum width.
inline constexpr const char* GrowLeftProperty = "qrGrowLeft";

// Writes a label's caption and resizes the label as its flags ask.
void SetLabelCaption(QLabel& label, const QString& caption);

void BuildMakerForm(QWidget& form, qr::TImage& symbol);

} // namespace qrapp
