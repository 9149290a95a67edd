// Creates the maker window's controls from its stored description.
#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <stdexcept>
#include <string>

#include "form_layout.h"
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

// The controls as they were built, by id.
class TBuiltControls {
public:
  explicit TBuiltControls(const std::array<QWidget*, ControlCount>& controls)
      : FControls(controls) {}
  QWidget* operator[](TControlId id) const { return FControls[id]; }
  // The control as its own class; std::logic_error when it is of another.
  template <typename T> T* As(TControlId id) const {
    T* control = dynamic_cast<T*>(FControls[id]);
    if (control == nullptr)
      throw std::logic_error(std::string("the window's control is of another class: ") +
                             MakerControls()[id].Name);
    return control;
  }

private:
  std::array<QWidget*, ControlCount> FControls;
};

TBuiltControls BuildMakerForm(QWidget& form, qr::TImage& symbol);

} // namespace qrapp
