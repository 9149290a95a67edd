#include "form_services.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinterInfo>

namespace qrapp {

TFormServices DesktopServices() {
  TFormServices services;
  services.MessageBox = [](QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
  };
  services.AskSaveName = [](QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Bitmap files (*.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.selectFile(proposed);
    // An existing file is replaced without asking, as the window always did.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  services.DefaultPrinter = []() -> std::unique_ptr<QPrinter> {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
      return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  };
  services.Now = [] { return QDateTime::currentDateTime(); };
  services.ProgramFolder = [] { return QCoreApplication::applicationDirPath(); };
  return services;
}

} // namespace qrapp
