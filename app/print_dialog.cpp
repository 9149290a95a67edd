/*
 * Lets the user pick a printer and a number of copies beside a live preview. The dialog works
 * directly on the caller's QPrinter: changing the printer writes its name there at once and
 * redraws the preview, while the copies are written on accept. It keeps a reference, so the
 * printer must outlive the dialog.
 */
#include "print_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "form_layout.h"

namespace qrapp {

TPrintDialog::TPrintDialog(QPrinter& printer, std::function<void(QPrinter&)> draw, QWidget* parent)
    : QDialog(parent), FPrinter(printer), FDraw(std::move(draw)) {
  setWindowTitle(QStringLiteral("印刷 - %1").arg(ProgramTitle()));
  Printers = new QComboBox(this);
  Printers->addItems(QPrinterInfo::availablePrinterNames());
  // The printer's own name may be absent from the system's list. It is added because
  // setCurrentText on a list that cannot be edited selects only an entry that exists.
  if (Printers->findText(printer.printerName()) < 0 && !printer.printerName().isEmpty())
    Printers->addItem(printer.printerName());
  Printers->setCurrentText(printer.printerName());
  Copies = new QSpinBox(this);
  Copies->setRange(1, 999);
  Copies->setValue(printer.copyCount());
  Preview = new QPrintPreviewWidget(&printer, this);
  Preview->setMinimumSize(360, 420);
  connect(Preview, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* page) { FDraw(*page); });
  // Connected after the list is filled and Preview exists, so the initial selection does not run
  // ShowPrinter.
  connect(Printers, &QComboBox::currentTextChanged, this, &TPrintDialog::ShowPrinter);

  auto* buttons = new QDialogButtonBox(this);
  PrintButton = buttons->addButton(QStringLiteral("印刷"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  PrintButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* choices = new QFormLayout;
  choices->addRow(QStringLiteral("プリンタ:"), Printers);
  choices->addRow(QStringLiteral("部数:"), Copies);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(Preview, 1);
  layout->addWidget(buttons);
  PrintButton->setFocus();
}

// Another printer may have another page size and margins: the preview follows.
void TPrintDialog::ShowPrinter(const QString& name) {
  FPrinter.setPrinterName(name);
  Preview->updatePreview();
}

void TPrintDialog::accept() {
  // The name is set again because ShowPrinter hears only changes: a first entry shown from the
  // start and never touched would otherwise not reach the printer.
  FPrinter.setPrinterName(Printers->currentText());
  FPrinter.setCopyCount(Copies->value());
  QDialog::accept();
}

} // namespace qrapp
