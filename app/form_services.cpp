/*
 * Connects the window's requests to the real desktop through Qt's dialogs, printer list and
 * standard paths. DesktopServices fills a struct of functions, and the window calls them when it
 * needs an answer. Dialogs run modally and report a cancel as an empty text or a null printer, so
 * callers test the result before going on. Settings, time and folders are looked up anew at each
 * call.
 */
#include "form_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "form_layout.h"
#include "picture_files.h"
#include "print_dialog.h"
#include "print_service.h"
#include "window_memory.h"

namespace qrapp {
namespace {

QString AskSaveName(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters;
  for (const TSaveFormatInfo& format : SaveFormats())
    filters << SaveFilter(format);
  dialog.setNameFilters(filters);
  // The proposed name is put in before the dialog opens, and the suffix set next belongs to the
  // first format, which is also the first filter in the list.
  dialog.selectFile(proposed);
  // A name typed without an ending gets the one of the file type chosen.
  dialog.setDefaultSuffix(QString::fromLatin1(SaveFormats().front().Suffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
    // The filters were added in the order of SaveFormats(), so a filter's index is also its
    // format's index. A text that is not in the list gives -1 and leaves the suffix alone.
    const int i = static_cast<int>(dialog.nameFilters().indexOf(f));
    if (i >= 0)
      dialog.setDefaultSuffix(QString::fromLatin1(SaveFormats()[std::size_t(i)].Suffix));
  });
  // The window asks itself before replacing a file, and opens the dialog
  // again on no.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString AskLogoFile(QWidget* parent) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("ロゴにする画像"), QString(),
      QStringLiteral("画像 (*.png *.jpg *.jpeg *.bmp *.gif *.svg);;すべてのファイル (*)"));
}

QString AskPdfName(QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent, QStringLiteral("PDFに保存"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(proposed);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString AskRowsFile(QWidget* parent) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("ラベルの内容"), QString(),
      QStringLiteral("CSV/TSV (*.csv *.tsv *.txt);;すべてのファイル (*)"));
}

TPrintState PrintState() {
  // The print service is asked only when no printer is listed, since a listed printer already
  // settles the answer.
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    return TPrintState::Ready;
  return PrintServiceAnswers() ? TPrintState::NoPrinter : TPrintState::ServiceDown;
}

std::unique_ptr<QPrinter> AskPrinter(QWidget* parent, const std::function<void(QPrinter&)>& draw) {
  // Without a default printer the first one listed is preselected; with none at all, info stays
  // null.
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
    info = QPrinterInfo::availablePrinters().front();
  // The dialog works on this printer by reference, so it is declared first and outlives the
  // dialog. On a cancel it is destroyed here; otherwise the caller takes it over with the choices
  // made.
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  TPrintDialog dialog(*printer, draw, parent);
  if (dialog.exec() != QDialog::Accepted)
    return nullptr;
  return printer;
}

} // namespace

// None of these functions captures anything, so the struct can be copied and kept after this call
// returns.
TFormServices DesktopServices() {
  TFormServices services;
  services.MessageBox = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, ProgramTitle(), text, QMessageBox::Ok, parent);
    box.exec();
  };
  services.AskYesNo = [](QWidget* parent, const QString& text) {
    // No is the default button, so pressing Enter at once does not agree to anything.
    return QMessageBox::question(parent, ProgramTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  services.AskSaveName = AskSaveName;
  services.AskLogoFile = AskLogoFile;
  services.AskPdfName = AskPdfName;
  services.AskRowsFile = AskRowsFile;
  // The tool is looked for beside the running executable, not on the search path; whether it
  // exists shows only when it is started.
  services.CliProgram = [] {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qrmaker-cli"));
  };
  services.PrintState = PrintState;
  services.AskPrinter = AskPrinter;
  // The user's INI file, where QSettings' user scope keeps it.
  services.Settings = [] {
    return ReadableSettings(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/qrmaker/qrmaker.ini"));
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
