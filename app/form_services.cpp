#include "form_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "picture_files.h"

namespace qrapp {
namespace {

QString AskSaveName(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const TSaveFormatInfo& format : SaveFormats())
    filters << SaveFilter(format);
  dialog.setNameFilters(filters);
  dialog.selectFile(proposed);
  // A name typed without an ending gets the one of the file type chosen.
  dialog.setDefaultSuffix(QString::fromLatin1(SaveFormats().front().Suffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
    const int i = static_cast<int>(dialog.nameFilters().indexOf(f));
    if (i >= 0)
      dialog.setDefaultSuffix(QString::fromLatin1(SaveFormats()[std::size_t(i)].Suffix));
  });
  // An existing file is replaced without asking, as the window always did.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

} // namespace

TFormServices DesktopServices() {
  TFormServices services;
  services.MessageBox = [](QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
  };
  services.AskYesNo = [](QWidget* parent, const QString& text, const QString& caption) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  services.AskSaveName = AskSaveName;
  services.DefaultPrinter = []() -> std::unique_ptr<QPrinter> {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
      return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  };
  services.Now = [] { return QDateTime::currentDateTime(); };
  services.ProgramFolder = [] { return QCoreApplication::applicationDirPath(); };
  services.PicturesFolder = [] {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  };
  services.HomeFolder = [] { return QDir::homePath(); };
  return services;
}

} // namespace qrapp
