/*
 * Builds the window's widgets from the layout table in one pass. Each row is created under its
 * parent, given its font and colours, then placed, and the finished widgets are collected by id
 * for the tab order and for the caller. Two flags outlive the build as dynamic properties on the
 * widgets, which SetLabelCaption reads whenever a caption changes. The widgets belong to their Qt
 * parents, so the returned table only points at them and must not be used after the form is gone.
 */
#include "form_builder.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "form_layout.h"
#include "image_view.h"
#include "memo.h"
#include "qt_fonts.h"

namespace qrapp {
namespace {

QString Caption(const char8_t* text) {
  return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// Breaks a caption into lines that fit the button, one character at a time,
// as captions without spaces wrap.
QString Wrapped(const QString& text, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  QString out, line;
  for (const QChar c : text) {
    // The empty-line test lets a character wider than the whole width still take a line of its
    // own, instead of putting a line break before it.
    if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
      out += line + '\n';
      line.clear();
    }
    line += c;
  }
  return out + line;
}

// A control in the window's own font keeps the palette it has; the others get their own pixel size
// and a black or white caption.
void ApplyFont(QWidget& w, const TControlLayout& control, const QFont& windowFont) {
  if (control.Font == TControlFont::Window) {
    w.setFont(windowFont);
    return;
  }
  QFont font = windowFont;
  font.setPixelSize(control.FontPixels);
  w.setFont(font);
  QPalette palette = w.palette();
  const bool inverse = control.Font == TControlFont::WhiteOnBlack;
  palette.setColor(QPalette::WindowText, inverse ? Qt::white : Qt::black);
  palette.setColor(QPalette::Window, Qt::black);
  w.setPalette(palette);
  // Only the white-on-black controls paint their background, so the black Window colour set above
  // stays unseen on the others.
  w.setAutoFillBackground(inverse);
}

QWidget* NewControl(const TControlLayout& control, QWidget* parent, qr::TImage& symbol) {
  switch (control.Class) {
  case TControlClass::Label: {
    auto* label = new QLabel(Caption(control.Caption), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
  }
  case TControlClass::Memo:
    return new TMemo(parent);
  case TControlClass::GroupBox:
    return new QGroupBox(Caption(control.Caption), parent);
  case TControlClass::RadioButton: {
    auto* radio = new QRadioButton(Caption(control.Caption), parent);
    radio->setChecked((control.Flags & cfChecked) != 0);
    return radio;
  }
  case TControlClass::Button:
    return new QPushButton(Caption(control.Caption), parent);
  case TControlClass::SymbolView:
    return new qr::TImageView(symbol, parent);
  }
  return nullptr;
}

void PlaceControl(QWidget& w, const TControlLayout& control) {
  w.setGeometry(control.Left, control.Top, control.Width, control.Height);
  // A self-sizing label is resized whenever the window writes its caption.
  w.setProperty(AutoSizeProperty, (control.Flags & cfAutoSize) != 0);
  // The stored width becomes the minimum, which SetLabelCaption uses as its lower bound when a
  // caption gets shorter again.
  w.setProperty(GrowLeftProperty, (control.Flags & cfGrowLeft) != 0);
  if ((control.Flags & cfGrowLeft) != 0)
    w.setMinimumWidth(control.Width);
  if ((control.Flags & cfWordWrap) != 0) {
    if (auto* button = qobject_cast<QPushButton*>(&w)) {
      // Measured with the button's current font, so ApplyFont has to run first. The 8 pixels are
      // kept free for the button's edges: a button 80 wide wraps its caption at 72.
      button->setText(Wrapped(button->text(), button->font(), control.Width - 8));
    } else if (auto* label = qobject_cast<QLabel*>(&w)) {
      label->setWordWrap(true);
    }
  }
  // The symbol view follows its control's own size and visibility.
  if (control.Class != TControlClass::SymbolView)
    w.setVisible(control.Visible);
}

// Sorts by the pair of the parent's place and the control's own. With the group box at 1, its
// radio buttons become (1,0), (1,1) and (1,2), after the memo at (0,0) and before the button at
// (2,0).
void SetTabOrder(const std::array<QWidget*, ControlCount>& built) {
  // Controls in tab order; a group box passes focus on to its buttons.
  struct TStop {
    int Order, SubOrder;
    QWidget* Widget;
  };
  std::vector<TStop> stops;
  for (const TControlLayout& control : MakerControls()) {
    // A negative order marks a control that takes no focus, and a group box only lends its order
    // to its children.
    if (control.TabOrder < 0 || control.Class == TControlClass::GroupBox)
      continue;
    QWidget* w = built[control.Id];
    if (control.Parent == ciNone)
      stops.push_back({control.TabOrder, 0, w});
    else
      stops.push_back({MakerControls()[control.Parent].TabOrder, control.TabOrder, w});
  }
  std::sort(stops.begin(), stops.end(), [](const TStop& a, const TStop& b) {
    return std::tie(a.Order, a.SubOrder) < std::tie(b.Order, b.SubOrder);
  });
  // Writing the bound as i + 1 keeps an empty list from wrapping the unsigned size round.
  for (std::size_t i = 0; i + 1 < stops.size(); ++i)
    QWidget::setTabOrder(stops[i].Widget, stops[i + 1].Widget);
}

} // namespace

void SetLabelCaption(QLabel& label, const QString& caption) {
  label.setText(caption);
  if (label.property(AutoSizeProperty).toBool())
    label.adjustSize();
  if (label.property(GrowLeftProperty).toBool()) {
    const QRect old = label.geometry();
    const int width = std::max(label.minimumWidth(), label.sizeHint().width());
    // QRect::right() is left + width - 1, hence the + 1. A label at 483 with width 22 has its
    // right edge at 505; a caption that needs 30 moves the left side to 475 and the edge stays.
    label.setGeometry(old.right() + 1 - width, old.top(), width, old.height());
  }
}

TBuiltControls BuildMakerForm(QWidget& form, qr::TImage& symbol) {
  const TWindowLayout& window = MakerWindow();
  const QFont windowFont = qr::FontForFace(window.FontFace, window.FontPixels);
  form.setWindowTitle(Caption(window.Caption));
  form.setWindowFlag(Qt::FramelessWindowHint);
  form.setWindowIcon(QIcon(QStringLiteral(":/qrmaker-icon.png")));
  form.setFont(windowFont);
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, Qt::white);
  form.setPalette(palette);
  form.setAutoFillBackground(true);
  form.move(window.Left, window.Top);
  form.setFixedSize(window.ClientWidth, window.ClientHeight);

  // A parent comes before its children, so it is built when they are.
  std::array<QWidget*, ControlCount> built{};
  for (const TControlLayout& control : MakerControls()) {
    // This lookup relies on the table listing a parent before its children; otherwise the entry
    // would still be null and the child would have no parent.
    QWidget* parent = control.Parent == ciNone ? &form : built[control.Parent];
    QWidget* w = NewControl(control, parent, symbol);
    w->setObjectName(control.Name);
    ApplyFont(*w, control, windowFont);
    PlaceControl(*w, control);
    built[control.Id] = w;
  }
  SetTabOrder(built);
  return TBuiltControls(built);
}

} // namespace qrapp
