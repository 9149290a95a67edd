// The print dialog: the printer, the number of copies, and a preview of the
// page as it will be printed. Print (the default button, so Enter prints)
// writes the choices into the printer.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace qrapp {

class TPrintDialog : public QDialog {
  Q_OBJECT
public:
  // draw puts the page on a printer; the preview calls it too.
  TPrintDialog(QPrinter& printer, std::function<void(QPrinter&)> draw, QWidget* parent = nullptr);

  QComboBox* Printers;
  QSpinBox* Copies;
  QPrintPreviewWidget* Preview;
  QPushButton* PrintButton;

  void accept() override;

private:
  void ShowPrinter(const QString& name);

  QPrinter& FPrinter;
  std::function<void(QPrinter&)> FDraw;
};

} // namespace qrapp
